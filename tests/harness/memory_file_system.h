// SPDX-License-Identifier: GPL-2.0-or-later
// A file system held in memory, for tests and fuzz targets that run whole
// sessions many times over: no disk, no temp folders, and every write the
// program made kept in a log. It keeps the rules of the real one that the
// programs rely on: folders must exist before files go in them, a file
// whose write bits are clear is read-only (refused for writing, creating
// over, erasing and renaming over), an open file keeps its bytes when its
// name is renamed over or erased, and a rename replaces in one step.
//
// Folders can be made, shared, renamed, swapped and removed as the web
// export does. Every failing call keeps its reason as the real one does
// (ENOENT, EACCES for the read-only rule, EEXIST, ENOSPC when a file would
// grow past its limit, ...). One process: locks are always granted and
// nobody else ever holds one; the processes running are this one and those
// named in `running`.
// A file may grow to at most max_file_size bytes; a write beyond that fails
// as on a full disk, so that no input can make the test allocate without
// bound.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zobek::test {

class MemoryFileSystem : public FileSystem {
 public:
  // One write_at call that succeeded, by the path the file was opened as.
  struct Write {
    std::string path;
    int64_t offset = 0;
    size_t size = 0;
  };

  MemoryFileSystem();

  // Makes a folder (its parent must exist; "/" always does).
  bool add_dir(const std::string& path);
  // Puts a file of these bytes at path, replacing what was there; false when
  // the folder is missing or a folder stands at path.
  bool put(const std::string& path, std::string_view bytes, bool read_only = false);
  // The file's bytes; "" when there is no file at path.
  std::string bytes_of(const std::string& path) const;
  bool is_file(const std::string& path) const;
  // Every file, by path, with its bytes.
  std::map<std::string, std::string> files() const;

  std::vector<Write> writes;
  int64_t max_file_size = int64_t{64} << 20;
  int64_t pid = 4242;
  std::set<int64_t> running;  // other processes of this machine

  FileKind kind_of(const std::string& path) override;
  FileKind entry_kind_of(const std::string& path) override { return kind_of(path); }
  std::unique_ptr<File> open_existing(const std::string& path, Access access) override;
  std::unique_ptr<File> create_truncated(const std::string& path) override;
  std::unique_ptr<File> open_or_create(const std::string& path) override;
  std::unique_ptr<File> create_exclusive(const std::string& path) override;
  bool list_dir(const std::string& dir, std::vector<std::string>* names) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool unlink(const std::string& path) override;
  bool sync_dir(const std::string& dir) override;
  IoError last_error() const override { return error_; }
  int64_t process_id() override { return pid; }
  bool process_running(int64_t id) override { return id == pid || running.count(id) > 0; }
  std::string real_path(const std::string& path) override;
  bool is_folder(const std::string& path) override;
  bool make_folder(const std::string& path) override;
  bool share_folder(const std::string& path, bool shared) override;
  bool remove_folder(const std::string& path) override;
  bool rename_folder(const std::string& from, const std::string& to) override;
  bool exchange_folders(const std::string& a, const std::string& b) override;
  bool sync_file_system(const std::string& path) override { return is_folder(path); }

  // What a path names: a folder, or a file's bytes shared with the Files
  // open on it.
  struct Node {
    bool dir = false;
    bool read_only = false;
    bool shared = true;  // a folder everyone may read
    std::string data;
  };

 private:
  std::shared_ptr<Node> find(const std::string& path) const;
  bool parent_exists(const std::string& path) const;
  std::unique_ptr<File> open_node(const std::string& path, std::shared_ptr<Node> node,
                                  bool writable);
  // A new empty file at path, when its folder exists.
  std::unique_ptr<File> create_new(const std::string& path);
  // The file at path for writing, made when missing, emptied first when
  // `truncate`; a folder or a read-only file is refused.
  std::unique_ptr<File> open_for_writing(const std::string& path, bool truncate);
  // The entries at path and below it, taken out of the tree, keyed by
  // what follows path.
  std::map<std::string, std::shared_ptr<Node>> take_tree(const std::string& path);
  void put_tree(const std::string& path, std::map<std::string, std::shared_ptr<Node>> tree);

  // Records why the call fails and returns what it answers.
  template <typename T>
  T fail(int code, T answer) {
    error_ = IoError(code);
    return answer;
  }

  std::map<std::string, std::shared_ptr<Node>> nodes_;
  IoError error_;
};

}  // namespace zobek::test
