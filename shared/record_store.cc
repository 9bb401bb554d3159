// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/record_store.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shared/door_lock.h"

namespace zobek {
namespace {

// The file as it stood before the store, enough to put it back.
struct Before {
  int64_t size = 0;
  int64_t offset = 0;
  std::vector<uint8_t> bytes;  // what stood where the record goes
};

// Reads what the record will cover: a whole record for a rewrite, the torn
// tail (or nothing) for an append.
bool read_before(File& file, Before& before, size_t record_size) {
  const int64_t end = std::min(before.size, before.offset + static_cast<int64_t>(record_size));
  before.bytes.resize(static_cast<size_t>(std::max<int64_t>(0, end - before.offset)));
  if (before.bytes.empty()) return true;
  return file.read_at(before.offset, before.bytes.data(), before.bytes.size()) ==
         static_cast<int64_t>(before.bytes.size());
}

// Best effort: the store already failed, so a failure here adds nothing the
// caller could act on.
void put_back(File& file, const Before& before, size_t record_size) {
  if (!before.bytes.empty()) file.write_at(before.offset, before.bytes.data(), before.bytes.size());
  if (before.offset + static_cast<int64_t>(record_size) > before.size) file.truncate(before.size);
  file.sync();
}

// Opens the file at path for a store, creating it when nothing stands
// there (*created says which). A file that is there but cannot be opened
// for writing is a failure, never created afresh.
std::unique_ptr<File> open_for_store(const DoorDir& dir, const std::string& path, bool* created,
                                     FileFailure* failure) {
  *created = dir.fs().entry_kind_of(path) == FileKind::kMissing;
  return *created ? dir.create_path(path, failure)
                  : dir.open_path(path, FileSystem::Access::kReadWrite, failure);
}

}  // namespace

bool store_record(const DoorDir& dir, std::string_view name, size_t record_size, int64_t record_no,
                  const uint8_t* bytes, int deleted_offset, FileFailure* failure) {
  if (record_size == 0) return false;
  // Under the file's lock the true end read below is the end every other
  // node sees too, and no other node creates the file in between.
  FileHold hold;
  if (!hold_for_write(dir, name, &hold, failure)) return false;
  const std::string path = dir.path_of(name);
  bool created = false;
  const std::unique_ptr<File> file = open_for_store(dir, path, &created, failure);
  if (file == nullptr) return false;

  FileFailure why;
  Before before;
  before.size = file->size();
  const int64_t count = before.size / static_cast<int64_t>(record_size);
  const int64_t n = record_no < 0 ? count : record_no;
  bool ok = before.size >= 0 || fail(&why, path, FileStep::kSize, file->last_error());
  ok = ok && (n <= count ||
              fail(&why, path, FileStep::kWrite,
                   IoError(0, "record " + std::to_string(n) +
                                  " is beyond the end: the file holds " + std::to_string(count))));
  before.offset = n * static_cast<int64_t>(record_size);
  ok = ok && (read_before(*file, before, record_size) ||
              fail(&why, path, FileStep::kRead, file->last_error()));
  // The caller's copy of the record may be older than the deletion another
  // node made since: the mark on disk wins.
  std::vector<uint8_t> merged;
  if (ok && deleted_offset >= 0 && static_cast<size_t>(deleted_offset) < record_size &&
      before.bytes.size() == record_size &&
      before.bytes[static_cast<size_t>(deleted_offset)] != 0 && bytes[deleted_offset] == 0) {
    merged.assign(bytes, bytes + record_size);
    merged[static_cast<size_t>(deleted_offset)] = before.bytes[static_cast<size_t>(deleted_offset)];
    bytes = merged.data();
  }
  if (ok) {
    ok = (file->write_at(before.offset, bytes, record_size) ||
          fail(&why, path, FileStep::kWrite, file->last_error())) &&
         (file->sync() || fail(&why, path, FileStep::kSync, file->last_error())) &&
         // A new file's name must reach the disk as well as its record.
         (!created || dir.sync_entries(&why));
    if (!ok) put_back(*file, before, record_size);
  }
  if (!ok) {
    file->close();
    if (created) dir.erase(name);
    return fail(failure, why);
  }
  // The record is on the disk once synced; a close that then fails takes
  // nothing away from it, and a store reported failed would have the
  // caller store it a second time.
  file->close();
  return true;
}

bool append_records(const DoorDir& dir, std::string_view name, size_t record_size,
                    const uint8_t* bytes, size_t count, int64_t* first_record_no,
                    FileFailure* failure) {
  if (record_size == 0) return false;
  if (count == 0) return true;
  FileHold hold;
  if (!hold_for_write(dir, name, &hold, failure)) return false;
  bool created = false;
  const std::string path = dir.path_of(name);
  const std::unique_ptr<File> file = open_for_store(dir, path, &created, failure);
  if (file == nullptr) return false;
  const int64_t size = file->size();
  const int64_t first = size < 0 ? -1 : size / static_cast<int64_t>(record_size);
  const int64_t offset = first * static_cast<int64_t>(record_size);
  // A new file's name must reach the disk as well as its records.
  bool ok = (size >= 0 || fail(failure, path, FileStep::kSize, file->last_error())) &&
            (file->write_at(offset, bytes, count * record_size) ||
             fail(failure, path, FileStep::kWrite, file->last_error())) &&
            (file->sync() || fail(failure, path, FileStep::kSync, file->last_error())) &&
            (!created || dir.sync_entries(failure));
  if (!ok && size >= 0) {
    // Cut back over what was written: a torn tail the append went over
    // was no record, so nothing of value is lost.
    file->truncate(size);
    file->sync();
  }
  if (!ok) {
    file->close();
    if (created) dir.erase(name);
    return false;
  }
  if (first_record_no != nullptr) *first_record_no = first;
  // As for a single record: once synced the records are on the disk, and an
  // append reported failed would be made a second time.
  file->close();
  return true;
}

bool record_count(const DoorDir& dir, std::string_view name, size_t record_size, int64_t* count,
                  FileFailure* failure) {
  *count = 0;
  if (record_size == 0) return false;
  const std::string path = dir.path_of(name);
  if (dir.fs().entry_kind_of(path) == FileKind::kMissing) return true;
  const std::unique_ptr<File> file = dir.open_path(path, FileSystem::Access::kRead, failure);
  if (file == nullptr) return false;
  const int64_t size = file->size();
  const bool ok = size >= 0 || fail(failure, path, FileStep::kSize, file->last_error());
  file->close();
  if (ok) *count = size / static_cast<int64_t>(record_size);
  return ok;
}

}  // namespace zobek
