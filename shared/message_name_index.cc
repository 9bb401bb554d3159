// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/message_name_index.h"

#include <string>

#include "shared/door_lock.h"
#include "shared/record_store.h"
#include "shared/records.h"
#include "shared/text_field.h"
#include "shared/caller_name.h"

namespace zobek {
namespace {

std::string padded(std::string_view name) {
  std::string out(name.substr(0, kNameWidth));
  out.resize(kNameWidth, ' ');
  return out;
}

}  // namespace

bool find_live_name_entry(const DoorDir& dir, RecordFile::Mode mode,
                          const std::function<bool(const NameBytes&)>& matches, int64_t* found,
                          FileFailure* failure) {
  *found = -1;
  RecordFile file;
  if (!file.open(dir, kMessageNameFile, kNameRecordSize, mode)) {
    return fail(failure, file.failure());
  }
  const int64_t records = file.count();
  if (records < 0) {
    fail(failure, file.failure());
    file.close();
    return false;
  }
  NameBytes bytes;
  for (int64_t n = 0; n < records; ++n) {
    if (!file.read(n, bytes.data())) {
      fail(failure, file.failure());
      file.close();
      return false;
    }
    if (bytes[kNameDeletedOffset] == 0 && matches(bytes)) {
      *found = n;
      break;
    }
  }
  return file.close() || fail(failure, file.failure());
}

bool add_live_message_name(const DoorDir& dir, std::string_view name, FileFailure* failure) {
  const std::string wanted = padded(name);
  // The look and the append under one lock: two nodes adding the same name
  // at once must not both find it missing.
  FileHold hold;
  if (!hold_for_write(dir, kMessageNameFile, &hold, failure)) return false;
  if (dir.exists(kMessageNameFile)) {
    // Never created afresh when it is there but cannot be opened: the other
    // names' entries would be lost. One entry a caller: "Jane Roe" finds
    // the entry of "JANE ROE".
    int64_t found = -1;
    const auto same_name = [&wanted](const NameBytes& bytes) {
      return same_caller(raw_text_field(bytes.data(), kNameWidth), wanted);
    };
    if (!find_live_name_entry(dir, RecordFile::Mode::kReadWrite, same_name, &found, failure)) {
      return false;
    }
    if (found >= 0) return true;
  }
  const NameBytes entry = encode_name(MessageNameRecord{wanted, 0});
  return store_record(dir, kMessageNameFile, kNameRecordSize, -1, entry.data(), -1, failure);
}

}  // namespace zobek
