// SPDX-License-Identifier: GPL-2.0-or-later
// The directory that holds a program's files, and the DOS-like way names are
// reached in it. Both programs open their files by bare name in the current
// directory (the mains give its absolute path, so that every message names
// a file in full); tests point a DoorDir at a temporary folder instead, and
// may give it a file system of their own that counts or fails calls.
//
// Every call that can fail takes an optional FileFailure, filled when it
// fails with the path it reached, the step and the system's reason.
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
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"

namespace zobek {

class DoorLock;

class DoorDir {
 public:
  // On fs, which must outlive the DoorDir and its copies: the programs
  // pass posix_file_system(), tests a fake.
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
  // missing; *failure then says which it was ("No such file or directory",
  // "read-only (no write permission)", "Permission denied").
  bool file_exists(std::string_view name, FileFailure* failure = nullptr) const;

  // The entry is a regular file whose write bits are all clear.
  bool read_only(std::string_view name) const;

  // Size in bytes, -1 when it cannot be read.
  int64_t size_of(std::string_view name, FileFailure* failure = nullptr) const;

  // Opens the file of that name; nullptr on failure (see FileSystem).
  std::unique_ptr<File> open(std::string_view name, FileSystem::Access access,
                             FileFailure* failure = nullptr) const;
  std::unique_ptr<File> create(std::string_view name, FileFailure* failure = nullptr) const;
  // The same on a path that path_of gave, which is not looked up again.
  std::unique_ptr<File> open_path(const std::string& path, FileSystem::Access access,
                                  FileFailure* failure = nullptr) const;
  std::unique_ptr<File> create_path(const std::string& path, FileFailure* failure = nullptr) const;

  // Removes a regular file; a read-only one is refused, as DOS refused it.
  // The removal survives a crash once the directory is synced.
  bool erase(std::string_view name, FileFailure* failure = nullptr) const;
  // Atomically puts `from` in the place of `to` (replacing it) and syncs the
  // directory, so the new name survives a crash. The new entry keeps the
  // spelling of an existing `to`. Fails when `to` is read-only or not a
  // regular file; `from` may be read-only. When only the sync failed the
  // rename has happened, but a crash may still undo it.
  bool rename(std::string_view from, std::string_view to, FileFailure* failure = nullptr) const;
  // The same rename without the directory's sync: for a run of renames
  // that one sync_entries makes durable together, before anything relies
  // on them.
  bool rename_entry(std::string_view from, std::string_view to,
                    FileFailure* failure = nullptr) const;
  // Forces the directory's entries to the disk: a file created or erased
  // before the call is there (or gone) after a crash.
  bool sync_entries(FileFailure* failure = nullptr) const;
  // The names of the directory's entries, in no order.
  bool list(std::vector<std::string>* names, FileFailure* failure = nullptr) const;

  // Whole-file helpers for small files; false on any failure. write_all
  // creates or empties the file (never a read-only one) and does not sync.
  bool read_all(std::string_view name, std::string* out, FileFailure* failure = nullptr) const;
  bool write_all(std::string_view name, std::string_view bytes,
                 FileFailure* failure = nullptr) const;

 private:
  std::string root_;
  FileSystem* fs_;
  DoorLock* lock_ = nullptr;
};

}  // namespace zobek
