#include "shared/message_name_index.h"

#include <string>

#include "shared/door_lock.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/records.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

std::string padded(std::string_view name) {
  std::string out(name.substr(0, kNameWidth));
  out.resize(kNameWidth, ' ');
  return out;
}

}  // namespace

bool add_live_message_name(const DoorDir& dir, std::string_view name) {
  const std::string wanted = padded(name);
  // The look and the append under one lock: two nodes adding the same name
  // at once must not both find it missing.
  FileHold hold;
  if (!hold_for_write(dir, kMessageNameFile, &hold)) return false;
  if (dir.exists(kMessageNameFile)) {
    // Never created afresh when it is there but cannot be opened: the other
    // names' entries would be lost.
    RecordFile file;
    if (!file.open(dir, kMessageNameFile, kNameRecordSize, RecordFile::Mode::kReadWrite)) {
      return false;
    }
    const int64_t end = file.count();
    if (end < 0) {
      file.close();
      return false;
    }
    NameBytes bytes;
    for (int64_t n = 0; n < end; ++n) {
      if (!file.read(n, bytes.data())) {
        file.close();
        return false;
      }
      // Both names padded: the stored text exactly as it stands, blanks
      // added up to 40.
      if (bytes[kNameDeletedOffset] == 0 &&
          padded(raw_text_field(bytes.data(), kNameWidth)) == wanted) {
        return file.close();
      }
    }
    if (!file.close()) return false;
  }
  const NameBytes entry = encode_name(MessageNameRecord{wanted, 0});
  return store_record(dir, kMessageNameFile, kNameRecordSize, -1, entry.data());
}

}  // namespace zobek
