// SPDX-License-Identifier: GPL-2.0-or-later
// A temporary directory for one test, removed afterwards, with helpers to
// lay out fixture files and read back what a program wrote.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shared/door_dir.h"

namespace zobek::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The folder on the real file system.
  DoorDir dir() const { return DoorDir(path_, &posix_file_system()); }
  std::string file(std::string_view name) const;  // path_ + "/" + name

  void write(std::string_view name, std::string_view bytes) const;
  // Lines joined with CR LF, each ended by CR LF.
  void write_lines(std::string_view name, const std::vector<std::string>& lines) const;
  std::string read(std::string_view name) const;  // "" when missing or not a file
  bool exists(std::string_view name) const;
  int64_t size(std::string_view name) const;  // -1 when missing
  void remove(std::string_view name) const;
  void make_read_only(std::string_view name) const;  // clears the write bits
  // Sets the file's time of last change that many seconds back.
  void age(std::string_view name, int64_t seconds) const;
  // A folder of that name, where a file is expected.
  void make_folder(std::string_view name) const;
  bool is_folder(std::string_view name) const;
  // The folder of that name lets nobody but its owner in.
  bool owner_only(std::string_view name) const;
  // The permission bits of what stands at name (0755); -1 when nothing.
  int mode_of(std::string_view name) const;
  // Every regular file of the folder by name, with its bytes.
  std::map<std::string, std::string> snapshot() const;
  // Copies every file of a folder (the sample door directory) into this one.
  void copy_from(const std::string& folder) const;

 private:
  std::string path_;
};

// Sets the process's umask for the scope, as cron's would be.
class ScopedUmask {
 public:
  explicit ScopedUmask(int mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  int before_;
};

// Every entry of a folder by name, with the bytes of each file ("<folder>"
// for a folder inside); empty when the folder is missing.
std::map<std::string, std::string> folder_snapshot(const std::string& folder);

}  // namespace zobek::test
