#include "shared/deletion_flags_file.h"

#include <cstdint>

#include "shared/record_file.h"

namespace zobek {

bool load_deletion_flags_file(const DoorDir& dir, DeletionFlags& flags) {
  RecordFile file;
  if (dir.file_exists(kDeletionFlagsFile)) {
    std::array<uint8_t, kDeletionFlagsSize> buf{};
    // A file shorter than one record has no record 0: read() fails on it.
    if (!file.open(dir, kDeletionFlagsFile, kDeletionFlagsSize, RecordFile::Mode::kRead) ||
        !file.read(0, buf.data())) {
      return false;
    }
    flags.bytes = buf;
    return file.close();
  }
  // Something of that name is there but cannot be opened for writing (read
  // only, a folder, no permission): creating it afresh would wipe the flags.
  if (dir.exists(kDeletionFlagsFile)) return false;
  flags.bytes.fill(1);
  if (!file.create(dir, kDeletionFlagsFile, kDeletionFlagsSize) ||
      !file.write(0, flags.bytes.data())) {
    return false;
  }
  return file.close();
}

bool save_deletion_flags_file(const DoorDir& dir, const DeletionFlags& flags) {
  // The rename below would replace a read-only DELTRK.DAT too; the sysop's
  // read-only mark must keep it as it is.
  if (dir.exists(kDeletionFlagsFile) && !dir.file_exists(kDeletionFlagsFile)) return false;
  RecordFile temp;
  if (!temp.create(dir, kDeletionFlagsTempFile, kDeletionFlagsSize)) return false;
  bool ok = temp.write(0, flags.bytes.data()) && temp.sync();
  ok = temp.close() && ok;
  ok = ok && dir.rename(kDeletionFlagsTempFile, kDeletionFlagsFile);
  if (!ok) dir.erase(kDeletionFlagsTempFile);
  return ok;
}

}  // namespace zobek
