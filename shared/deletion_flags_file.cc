#include "shared/deletion_flags_file.h"

#include <array>
#include <cstdint>
#include <memory>

#include "shared/door_lock.h"
#include "shared/record_file.h"

namespace zobek {
namespace {

using FlagBytes = std::array<uint8_t, kDeletionFlagsSize>;

// The flags as DELTRK.DAT holds them now; the file is there.
bool read_current(const DoorDir& dir, FlagBytes& bytes) {
  RecordFile file;
  // A file shorter than one record has no record 0: read() fails on it.
  if (!file.open(dir, kDeletionFlagsFile, kDeletionFlagsSize, RecordFile::Mode::kRead) ||
      !file.read(0, bytes.data())) {
    return false;
  }
  return file.close();
}

// Writes the bytes to a temp file of the caller's own, makes them durable
// and puts the file in place of DELTRK.DAT.
bool replace_through(const DoorDir& dir, const std::string& temp_name, const FlagBytes& bytes) {
  // Only this process (or the utility, alone in the directory) ever uses
  // the name; one left by a crash of an earlier holder is its to clear.
  if (dir.exists(temp_name) && !dir.erase(temp_name)) return false;
  std::unique_ptr<File> temp = dir.fs().create_exclusive(dir.path_of(temp_name));
  if (temp == nullptr) return false;
  bool ok = temp->write_at(0, bytes.data(), bytes.size()) && temp->sync();
  ok = temp->close() && ok;
  ok = ok && dir.rename(temp_name, kDeletionFlagsFile);
  if (!ok) dir.erase(temp_name);
  return ok;
}

}  // namespace

std::string deletion_flags_merge_file(int64_t process_id) {
  return "DELTRK." + std::to_string(process_id) + ".TMP";
}

bool load_deletion_flags_file(const DoorDir& dir, DeletionFlags& flags) {
  // Two nodes finding the file missing at once would both create it, and
  // one could read it empty between the other's creation and write.
  FileHold hold;
  if (!hold_for_write(dir, kDeletionFlagsFile, &hold)) return false;
  if (dir.file_exists(kDeletionFlagsFile)) {
    FlagBytes bytes{};
    if (!read_current(dir, bytes)) return false;
    flags.bytes = bytes;
    return true;
  }
  // Something of that name is there but cannot be opened for writing (read
  // only, a folder, no permission): creating it afresh would wipe the flags.
  if (dir.exists(kDeletionFlagsFile)) return false;
  flags.bytes.fill(1);
  // Made whole or not at all, as every later write of it is: a DELTRK.DAT
  // cut short by a failed write or a crash would fail every later load.
  return replace_through(dir, deletion_flags_merge_file(dir.fs().process_id()), flags.bytes);
}

bool merge_deletion_flags_file(const DoorDir& dir, const DeletionFlags& loaded,
                               const DeletionFlags& flags) {
  FileHold hold;
  if (!hold_for_write(dir, kDeletionFlagsFile, &hold)) return false;
  FlagBytes bytes = flags.bytes;
  if (dir.exists(kDeletionFlagsFile)) {
    // The rename below would replace a read-only DELTRK.DAT too; the
    // sysop's read-only mark must keep it as it is.
    if (!dir.file_exists(kDeletionFlagsFile) || !read_current(dir, bytes)) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (flags.bytes[i] != 0 && loaded.bytes[i] == 0) bytes[i] = 1;
    }
  }
  return replace_through(dir, deletion_flags_merge_file(dir.fs().process_id()), bytes);
}

bool save_deletion_flags_file(const DoorDir& dir, const DeletionFlags& flags) {
  // The rename below would replace a read-only DELTRK.DAT too; the sysop's
  // read-only mark must keep it as it is.
  if (dir.exists(kDeletionFlagsFile) && !dir.file_exists(kDeletionFlagsFile)) return false;
  return replace_through(dir, kDeletionFlagsTempFile, flags.bytes);
}

}  // namespace zobek
