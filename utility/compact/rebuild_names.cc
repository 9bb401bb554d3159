// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/rebuild_names.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shared/record_file.h"
#include "shared/text.h"
#include "utility/common/count_text.h"
#include "utility/compact/compaction.h"
#include "utility/compact/name_set.h"
#include "utility/compact/new_names.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/progress.h"

namespace zobek {
namespace {

constexpr int kNamesSpinnerPeriod = 20;

// Messages read at a time: about 260 KB, which stay in the processor's
// cache while their names are hashed.
constexpr int64_t kMessagesRead = 512;

// The spinner turns once after each message and each entry written; the
// turns of a run are made together.
void turn_spinner(UtilityConsole& console, ProgressState& progress, int64_t turns) {
  spinner_steps(console, progress.bar_position, progress.spinner_counter, kNamesSpinnerPeriod,
                turns);
}

}  // namespace

std::string_view name_of_entry(const NameBytes& entry) {
  const size_t length = std::min<size_t>(entry[0], kNameWidth);
  return std::string_view(reinterpret_cast<const char*>(entry.data()) + 1, length);
}

UtilityError rebuild_names(PassContext& context, DeletionFlags& flags, FileFailure* failure) {
  const DoorDir& dir = context.dir;
  UtilityConsole& console = context.console;
  const auto failed = [failure](const FileFailure& why) {
    fail(failure, why);
    return UtilityError::kMessNameFile;
  };
  FileFailure why;
  // A temp file left by an interrupted run holds names of an older MESS.DAT.
  if (dir.exists(kNamesTempFile) && !dir.erase(kNamesTempFile, &why)) return failed(why);
  // A read-only MESS.DAT still holds messages: only a missing one takes the
  // index with it.
  if (!dir.exists(kMessageFile)) {
    if (dir.exists(kMessageNameFile)) {
      if (!dir.erase(kMessageNameFile, &why)) return failed(why);
      context.log_event("MESSNAME.DAT erased: there is no MESS.DAT");
    }
    return UtilityError::kNone;
  }
  const int64_t bytes_before = dir.size_of(kMessageNameFile);

  RecordFile messages;
  if (!messages.open(dir, kMessageFile, kMessageRecordSize, RecordFile::Mode::kRead)) {
    return failed(messages.failure());
  }
  const int64_t total = messages.count();
  if (total < 0) return failed(messages.failure());
  const int64_t needed = space_needed(total, kNameRecordSize);
  if (!(needed < context.free_at_start)) {
    const std::string path = dir.path_of(kMessageNameFile);
    messages.close();
    tell_too_little_space(context, kMessageNameFile, path, "not rebuilt", needed,
                          "ERROR! Not Enough Disk Space to Process MESSNAME.DAT");
    return UtilityError::kNone;
  }

  console.move_to(kPanelNamesTitle.x, kPanelNamesTitle.y);
  console.write(kPanelTitleColour + std::string("Updating Names File"));
  ProgressState progress;
  progress_start(console, progress, total);
  NameSet seen;
  seen.expect(static_cast<size_t>(total));
  NewNames names(dir);
  int64_t seen_messages = 0;
  std::vector<uint8_t> run(kMessagesRead * kMessageRecordSize);
  std::vector<NameSet::Key> keys(kMessagesRead);
  const auto fresh = std::make_unique<bool[]>(kMessagesRead);
  // To the end of the file as it stands when the reading gets there: a
  // message stored meanwhile gets its name listed too.
  for (int64_t n = 0;;) {
    const int64_t got = messages.read_run(n, kMessagesRead, run.data());
    if (got < 0) return failed(messages.failure());
    if (got == 0) break;
    seen_messages += got;
    n += got;
    // The run's names are hashed first, then looked up together.
    for (int64_t i = 0; i < got; ++i) {
      keys[static_cast<size_t>(i)] = NameSet::key_of_field(
          run.data() + static_cast<size_t>(i) * kMessageRecordSize + kMsgRecipientOffset);
    }
    const int64_t written = names.written();
    // Every message still in the file counts, read or not: when this run's
    // message pass went first the read ones are gone already.
    seen.insert_run(keys.data(), static_cast<size_t>(got), fresh.get());
    for (int64_t i = 0; i < got; ++i) {
      if (fresh[static_cast<size_t>(i)] &&
          !names.add(entry_of_message(run.data() + static_cast<size_t>(i) * kMessageRecordSize))) {
        return failed(names.temp().failure());
      }
    }
    progress_steps(console, progress, got);
    turn_spinner(console, progress, got + names.written() - written);
  }
  const int64_t written = names.written();
  if (!names.write_out()) return failed(names.temp().failure());
  turn_spinner(console, progress, names.written() - written);
  progress_finish(console);
  if (!messages.close()) return failed(messages.failure());
  flags[kMessNameFlag] = 0;

  RecordFile& temp = names.temp();
  if (temp.is_open()) {
    if (!temp.sync() || !temp.close()) return failed(temp.failure());
    if (!dir.rename(kNamesTempFile, kMessageNameFile, &why)) return failed(why);
  } else if (dir.exists(kMessageNameFile) && !dir.erase(kMessageNameFile, &why)) {
    return failed(why);
  }
  context.log_event(
      "MESSNAME.DAT rebuilt: " + count_of(names.written(), "name", "names") + " from " +
      count_of(seen_messages, "message", "messages") + "; " +
      (bytes_before < 0 ? std::string("no file") : text_of_number(bytes_before) + " bytes") +
      " before, " +
      (names.written() > 0 ? text_of_number(dir.size_of(kMessageNameFile)) + " bytes after"
                           : std::string("no file after")));
  return UtilityError::kNone;
}

}  // namespace zobek
