/*
 * Builds the names index from the recipients in MESS.DAT. rebuild_names gathers distinct names in
 * a table kept in message order; whenever the table fills, and once more at the end, merge_names
 * drops those the temp file already holds and appends the rest. The finished temp file is then
 * synced and renamed over the index, so a failure before that leaves the old index in place. Both
 * share one ProgressState, as the reads and writes inside a merge turn the same spinner.
 */
#include "utility/rebuild_names.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "utility/panel_layout.h"

namespace zobek {
namespace {

constexpr int kNamesSpinnerPeriod = 20;
constexpr int64_t kSpareBytes = 1024;

// The mixed overloads let the binary searches compare an entry with a bare name;
// std::binary_search needs both argument orders.
struct ByName {
  bool operator()(const NameBytes& a, const NameBytes& b) const {
    return name_of_entry(a) < name_of_entry(b);
  }
  bool operator()(const NameBytes& a, std::string_view b) const { return name_of_entry(a) < b; }
  bool operator()(std::string_view a, const NameBytes& b) const { return a < name_of_entry(b); }
};

// The entry of a message's recipient, exactly as the door stored it.
NameBytes entry_of_message(const MessageBytes& message) {
  NameBytes entry{};
  std::memcpy(entry.data(), message.data() + kMsgRecipientOffset, kNameWidth + 1);
  // A length byte of 200 becomes 40 here, so the copied entry never claims more characters than a
  // name can have.
  entry[0] = static_cast<uint8_t>(std::min<size_t>(entry[0], kNameWidth));
  entry[kNameDeletedOffset] = 0;
  return entry;
}

bool table_holds(const std::vector<NameBytes>& table, std::string_view name) {
  // A linear search, since sorting the table would lose the order of first occurrence that the
  // index keeps.
  return std::any_of(table.begin(), table.end(),
                     [&](const NameBytes& e) { return name_of_entry(e) == name; });
}

void turn_spinner(UtilityConsole& console, ProgressState& progress) {
  spinner_step(console, progress.bar_position, progress.spinner_counter, kNamesSpinnerPeriod);
}

}  // namespace

std::string_view name_of_entry(const NameBytes& entry) {
  const size_t length = std::min<size_t>(entry[0], kNameWidth);
  return std::string_view(reinterpret_cast<const char*>(entry.data()) + 1, length);
}

bool merge_names(RecordFile& temp, std::vector<NameBytes>& table, ProgressState& progress,
                 UtilityConsole& console) {
  // The count is taken before anything is appended, so the loop reads just the entries of earlier
  // merges and the writes below go after them.
  const int64_t held = temp.count();
  if (held < 0) return false;
  std::vector<NameBytes> block;
  block.reserve(kNameBlockSize);
  int64_t next = 0;
  // With 250 distinct names held, the blocks are of 100, 100 and 50. An emptied table ends the
  // reading early, as nothing is left to append.
  while (next < held && !table.empty()) {
    block.clear();
    while (block.size() < kNameBlockSize && next < held) {
      NameBytes entry;
      if (!temp.read(next++, entry.data())) return false;
      turn_spinner(console, progress);
      const auto at = std::lower_bound(block.begin(), block.end(), entry, ByName());
      if (at != block.end() && name_of_entry(*at) == name_of_entry(entry)) continue;
      block.insert(at, entry);
    }
    std::erase_if(table, [&](const NameBytes& e) {
      return std::binary_search(block.begin(), block.end(), name_of_entry(e), ByName());
    });
  }
  for (const NameBytes& entry : table) {
    // The address difference is the entry's index: with 250 held, the third entry left goes to
    // record 252.
    if (!temp.write(held + (&entry - table.data()), entry.data())) return false;
    turn_spinner(console, progress);
  }
  return true;
}

UtilityError rebuild_names(PassContext& context, DeletionFlags& flags) {
  const DoorDir& dir = context.dir;
  UtilityConsole& console = context.console;
  // A temp file left by an interrupted run holds names of an older MESS.DAT.
  if (dir.exists(kNamesTempFile) && !dir.erase(kNamesTempFile)) return UtilityError::kMessNameFile;
  // A read-only MESS.DAT still holds messages: only a missing one takes the
  // index with it.
  if (!dir.exists(kMessageFile)) {
    if (dir.exists(kMessageNameFile) && !dir.erase(kMessageNameFile))
      return UtilityError::kMessNameFile;
    return UtilityError::kNone;
  }

  RecordFile messages;
  if (!messages.open(dir, kMessageFile, kMessageRecordSize, RecordFile::Mode::kRead)) {
    return UtilityError::kMessNameFile;
  }
  const int64_t total = messages.count();
  if (total < 0) return UtilityError::kMessNameFile;
  // Room is asked for the worst case, a different recipient in each message, plus the spare bytes;
  // free space exactly equal to that is too little.
  if (!(total * static_cast<int64_t>(kNameRecordSize) + kSpareBytes < context.free_at_start)) {
    messages.close();
    console.write(kPanelWarningColour);
    console.move_to(kPanelMessage.x, kPanelMessage.y);
    const char* message = "ERROR! Not Enough Disk Space to Process MESSNAME.DAT";
    console.write(message);
    console.report(message);
    console.delay_ms(5000);
    return UtilityError::kNone;
  }

  console.move_to(kPanelNamesTitle.x, kPanelNamesTitle.y);
  console.write(kPanelTitleColour + std::string("Updating Names File"));
  ProgressState progress;
  progress_start(console, progress, total);
  std::vector<NameBytes> table;
  table.reserve(kNameTableSize);
  RecordFile temp;
  // The temp file is made at the first merge, so a MESS.DAT without records
  // leaves none and the names file goes.
  auto merge = [&] {
    if (!temp.is_open() && !temp.create(dir, kNamesTempFile, kNameRecordSize)) return false;
    if (!merge_names(temp, table, progress, console)) return false;
    table.clear();
    return true;
  };
  MessageBytes message;
  for (int64_t n = 0; n < total; ++n) {
    if (!messages.read(n, message.data())) return UtilityError::kMessNameFile;
    // Every message still in the file counts, read or not: when this run's
    // message pass went first the read ones are gone already.
    const NameBytes entry = entry_of_message(message);
    // A full table is merged and cleared at the end of the same turn, so a new name finds room
    // here. A name merged earlier may enter the table again; merge_names takes it out.
    if (table.size() < kNameTableSize && !table_holds(table, name_of_entry(entry))) {
      table.push_back(entry);
    }
    progress_step(console, progress);
    turn_spinner(console, progress);
    if (table.size() == kNameTableSize && !merge()) return UtilityError::kMessNameFile;
  }
  if (!table.empty() && !merge()) return UtilityError::kMessNameFile;
  progress_finish(console);
  if (!messages.close()) return UtilityError::kMessNameFile;
  flags[kMessNameFlag] = 0;

  if (temp.is_open()) {
    // The sync comes before the rename: otherwise a crash could leave the index's name on a file
    // whose data never reached the disk.
    if (!temp.sync() || !temp.close() || !dir.rename(kNamesTempFile, kMessageNameFile)) {
      return UtilityError::kMessNameFile;
    }
  } else if (dir.exists(kMessageNameFile) && !dir.erase(kMessageNameFile)) {
    return UtilityError::kMessNameFile;
  }
  return UtilityError::kNone;
}

}  // namespace zobek
