// The directory that holds a program's files, and the DOS-like way names are
// reached in it. Both programs open their files by bare name in the current
// directory; tests point a DoorDir at a temporary folder instead, and may
// give it a file system of their own that counts or fails calls.
//
// Names are matched ignoring letter case: an existing "adm.scr" serves
// "ADM.SCR"; when several entries match, the exact spelling wins; a new file
// gets exactly the name given. A file whose write permission bits are all
// clear stands for DOS's read-only attribute and is read-only for every
// user, root included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zobek {

class DoorLock;

class DoorDir {
 public:
  // On the real file system.
  explicit DoorDir(std::string root = ".");
  // On fs, which must outlive the DoorDir and its copies.
  DoorDir(std::string root, FileSystem* fs);

  const std::string& root() const { return root_; }
  FileSystem& fs() const { return *fs_; }

  // The same directory, its stores taking the data files' locks of `lock`
  // (shared/door_lock.h), which must outlive the copy. A DoorDir without
  // a lock stores unlocked: the utility, which holds the whole directory,
  // and tests of one process.
  DoorDir with_lock(DoorLock* lock) const;
  DoorLock* lock() const { return lock_; }

  // The path that opening `name` reaches: the matching existing entry, or
  // root/name when there is none.
  std::string path_of(std::string_view name) const;

  // Some entry of that name (any case) exists, or cannot be looked at.
  bool exists(std::string_view name) const;

  // True when the file can be opened for reading and writing: it exists, is
  // a regular file, is not read-only, and opens. A read-only file counts as
  // missing.
  bool file_exists(std::string_view name) const;

  // The entry is a regular file whose write bits are all clear.
  bool read_only(std::string_view name) const;

  // Size in bytes, -1 when it cannot be read.
  int64_t size_of(std::string_view name) const;

  // Opens the file of that name; nullptr on failure (see FileSystem).
  std::unique_ptr<File> open(std::string_view name, FileSystem::Access access) const;
  std::unique_ptr<File> create(std::string_view name) const;

  // Removes a regular file; a read-only one is refused, as DOS refused it.
  bool erase(std::string_view name) const;
  // Atomically puts `from` in the place of `to` (replacing it) and syncs the
  // directory, so the new name survives a crash. The new entry keeps the
  // spelling of an existing `to`. Fails when `to` is read-only or not a
  // regular file; `from` may be read-only.
  bool rename(std::string_view from, std::string_view to) const;

  // Whole-file helpers for small files; false on any failure. write_all
  // creates or empties the file (never a read-only one) and does not sync.
  bool read_all(std::string_view name, std::string* out) const;
  bool write_all(std::string_view name, std::string_view bytes) const;

 private:
  std::string root_;
  FileSystem* fs_;
  DoorLock* lock_ = nullptr;
};

}  // namespace zobek
