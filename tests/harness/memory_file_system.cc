// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/memory_file_system.h"

#include <errno.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zobek::test {
namespace {

// "//" as "/", and no "/" at the end but for the root itself.
std::string normal(const std::string& path) {
  // "a//b/" becomes "a/b". A "." or ".." is kept as it stands, so "./a" and "a" are two different
  // keys.
  std::string out;
  for (char c : path) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The refusal of the read-only rule, in the real file system's words.
IoError read_only_refusal() { return IoError(EACCES, "read-only (no write permission)"); }

using Node = MemoryFileSystem::Node;

class MemoryFile : public File {
 public:
  MemoryFile(MemoryFileSystem& fs, std::string path, std::shared_ptr<Node> node, bool writable)
      : fs_(fs), path_(std::move(path)), node_(std::move(node)), writable_(writable) {}

  // May return fewer bytes than asked: reading 5 at offset 8 of a 10-byte file gives 2. At the end
  // or past it the answer is 0, which is no failure and leaves last_error alone.
  int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
    if (node_ == nullptr) return fail(EBADF, -1);
    if (offset < 0) return fail(EINVAL, -1);
    const std::string& data = node_->data;
    if (offset >= static_cast<int64_t>(data.size())) return 0;
    const size_t got = std::min(n, data.size() - static_cast<size_t>(offset));
    std::memcpy(buf, data.data() + offset, got);
    return static_cast<int64_t>(got);
  }

  bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
    if (node_ == nullptr || !writable_) return fail(EBADF, false);
    if (offset < 0) return fail(EINVAL, false);
    // Subtracting from the limit avoids the overflow that offset + n could have. With a limit of
    // 100, 10 bytes at 90 fit and 11 are refused, and a refused write changes nothing.
    if (offset > fs_.max_file_size || static_cast<int64_t>(n) > fs_.max_file_size - offset) {
      return fail(ENOSPC, false);  // the disk is full
    }
    std::string& data = node_->data;
    const size_t end = static_cast<size_t>(offset) + n;
    // Writing past the end fills the gap with zero bytes: 2 bytes at offset 5 of a 3-byte file
    // make it 7 long, with zeros at 3 and 4.
    if (data.size() < end) data.resize(end, '\0');
    // memcpy must not be given a null pointer even for 0 bytes, and an empty write may bring one.
    if (n > 0) std::memcpy(data.data() + offset, buf, n);
    fs_.writes.push_back({path_, offset, n});
    return true;
  }

  int64_t size() override {
    return node_ == nullptr ? fail(EBADF, int64_t{-1}) : static_cast<int64_t>(node_->data.size());
  }
  bool sync() override { return node_ != nullptr || fail(EBADF, false); }
  // Memory is as durable as this file system gets: nothing to start.
  void start_sync(int64_t, int64_t) override {}

  // Grows with zero bytes or cuts. Unlike write_at it adds nothing to the file system's writes, so
  // a test that reads that log does not see it.
  bool truncate(int64_t size) override {
    if (node_ == nullptr || !writable_) return fail(EBADF, false);
    if (size < 0) return fail(EINVAL, false);
    if (size > fs_.max_file_size) return fail(ENOSPC, false);
    node_->data.resize(static_cast<size_t>(size), '\0');
    return true;
  }

  // Drops this file's share of the node; the bytes go with it if the name was already erased or
  // replaced and no other file is open on them. Closing twice succeeds as well.
  bool close() override {
    node_.reset();
    return true;
  }

  // Only the arguments are checked. No range is recorded, so two exclusive locks on the same bytes
  // are both granted.
  LockResult lock(int64_t offset, int64_t length, LockMode mode, bool) override {
    if (node_ == nullptr) return fail(EBADF, LockResult::kFailed);
    if (offset < 0 || length <= 0) return fail(EINVAL, LockResult::kFailed);
    // As fcntl: an exclusive lock needs a file open for writing.
    if (mode == LockMode::kExclusive && !writable_) return fail(EBADF, LockResult::kFailed);
    return LockResult::kTaken;
  }
  bool unlock(int64_t offset, int64_t length) override {
    if (node_ == nullptr) return fail(EBADF, false);
    return (offset >= 0 && length > 0) || fail(EINVAL, false);
  }
  bool lock_holder(int64_t, int64_t, LockMode, LockHolder*) override { return false; }

  IoError last_error() const override { return error_; }

 private:
  template <typename T>
  T fail(int code, T answer) {
    error_ = IoError(code);
    return answer;
  }

  MemoryFileSystem& fs_;
  std::string path_;
  std::shared_ptr<Node> node_;  // null once closed
  bool writable_;
  IoError error_;
};

}  // namespace

// Absolute and relative paths are separate trees, and each needs a root that exists before
// anything can be added under it.
MemoryFileSystem::MemoryFileSystem() {
  for (const char* root : {"/", "."}) {
    auto node = std::make_shared<Node>();
    node->dir = true;
    nodes_[root] = node;
  }
}

std::shared_ptr<Node> MemoryFileSystem::find(const std::string& path) const {
  const auto it = nodes_.find(normal(path));
  return it == nodes_.end() ? nullptr : it->second;
}

// A file standing where the folder should be counts as no parent.
bool MemoryFileSystem::parent_exists(const std::string& path) const {
  const std::shared_ptr<Node> parent = find(folder_of(normal(path)));
  return parent != nullptr && parent->dir;
}

bool MemoryFileSystem::add_dir(const std::string& path) {
  if (find(path) != nullptr) return fail(EEXIST, false);
  if (!parent_exists(path)) return fail(ENOENT, false);
  auto node = std::make_shared<Node>();
  node->dir = true;
  nodes_[normal(path)] = node;
  return true;
}

// Puts a new node under the name instead of changing the old one, so files already open keep the
// former bytes. It also replaces a read-only file, and its refusals leave no reason in last_error.
bool MemoryFileSystem::put(const std::string& path, std::string_view bytes, bool read_only) {
  const std::shared_ptr<Node> old = find(path);
  if ((old != nullptr && old->dir) || !parent_exists(path)) return false;
  auto node = std::make_shared<Node>();
  node->data.assign(bytes);
  node->read_only = read_only;
  nodes_[normal(path)] = node;
  return true;
}

std::string MemoryFileSystem::bytes_of(const std::string& path) const {
  const std::shared_ptr<Node> node = find(path);
  return node == nullptr || node->dir ? std::string() : node->data;
}

bool MemoryFileSystem::is_file(const std::string& path) const {
  const std::shared_ptr<Node> node = find(path);
  return node != nullptr && !node->dir;
}

std::map<std::string, std::string> MemoryFileSystem::files() const {
  std::map<std::string, std::string> out;
  for (const auto& [path, node] : nodes_) {
    if (!node->dir) out[path] = node->data;
  }
  return out;
}

// The reason is set for every answer but kRegular, which leaves the previous one in place.
FileKind MemoryFileSystem::kind_of(const std::string& path) {
  const std::shared_ptr<Node> node = find(path);
  if (node == nullptr) return fail(ENOENT, FileKind::kMissing);
  if (node->dir) return fail(EISDIR, FileKind::kOther);
  if (node->read_only) {
    error_ = read_only_refusal();
    return FileKind::kReadOnly;
  }
  return FileKind::kRegular;
}

std::unique_ptr<File> MemoryFileSystem::open_node(const std::string& path,
                                                  std::shared_ptr<Node> node, bool writable) {
  return std::make_unique<MemoryFile>(*this, normal(path), std::move(node), writable);
}

// Overwrites whatever entry the name has, so callers first make sure that there is none.
std::unique_ptr<File> MemoryFileSystem::create_new(const std::string& path) {
  if (!parent_exists(path)) return fail(ENOENT, std::unique_ptr<File>());
  auto node = std::make_shared<Node>();
  nodes_[normal(path)] = node;
  return open_node(path, node, true);
}

std::unique_ptr<File> MemoryFileSystem::open_existing(const std::string& path, Access access) {
  const std::shared_ptr<Node> node = find(path);
  if (node == nullptr) return fail(ENOENT, std::unique_ptr<File>());
  if (node->dir) return fail(EISDIR, std::unique_ptr<File>());
  const bool for_write = access == Access::kReadWrite;
  if (node->read_only && for_write) {
    error_ = read_only_refusal();
    return nullptr;
  }
  return open_node(path, node, for_write);
}

std::unique_ptr<File> MemoryFileSystem::open_for_writing(const std::string& path, bool truncate) {
  const std::shared_ptr<Node> node = find(path);
  if (node == nullptr) return create_new(path);
  if (node->dir) return fail(EISDIR, std::unique_ptr<File>());
  if (node->read_only) {
    error_ = read_only_refusal();
    return nullptr;
  }
  // Empties the node that other open files share, so they see the file become empty too, unlike
  // after put or a rename over it.
  if (truncate) node->data.clear();
  return open_node(path, node, true);
}

std::unique_ptr<File> MemoryFileSystem::create_truncated(const std::string& path) {
  return open_for_writing(path, true);
}

std::unique_ptr<File> MemoryFileSystem::open_or_create(const std::string& path) {
  return open_for_writing(path, false);
}

std::unique_ptr<File> MemoryFileSystem::create_exclusive(const std::string& path) {
  if (find(path) != nullptr) return fail(EEXIST, std::unique_ptr<File>());
  return create_new(path);
}

// Scans the whole map for entries whose parent is this folder, so deeper ones are left out and the
// names come in the map's order. On failure *names is untouched.
bool MemoryFileSystem::list_dir(const std::string& dir, std::vector<std::string>* names) {
  const std::string folder = normal(dir.empty() ? "." : dir);
  const std::shared_ptr<Node> node = find(folder);
  if (node == nullptr) return fail(ENOENT, false);
  if (!node->dir) return fail(ENOTDIR, false);
  names->clear();
  for (const auto& [path, entry] : nodes_) {
    if (path == folder || folder_of(path) != folder) continue;
    names->push_back(path.substr(path.rfind('/') + 1));
  }
  return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  const std::shared_ptr<Node> source = find(from);
  if (source == nullptr) return fail(ENOENT, false);
  if (source->dir) return fail(EISDIR, false);
  const std::shared_ptr<Node> target = find(to);
  if (target != nullptr && target->dir) return fail(EISDIR, false);
  // Only a read-only target is refused; a read-only source may be renamed and stays read-only, as
  // the flag travels with its node.
  if (target != nullptr && target->read_only) {
    error_ = read_only_refusal();
    return false;
  }
  if (!parent_exists(to)) return fail(ENOENT, false);
  // Without this return the erase below would remove the file's only entry.
  if (normal(from) == normal(to)) return true;
  // The replaced node lives on in the files open on it, and those open on the source follow it to
  // the new name.
  nodes_[normal(to)] = source;
  nodes_.erase(normal(from));
  return true;
}

bool MemoryFileSystem::unlink(const std::string& path) {
  const std::shared_ptr<Node> node = find(path);
  if (node == nullptr) return fail(ENOENT, false);
  if (node->dir) return fail(EISDIR, false);
  if (node->read_only) {
    error_ = read_only_refusal();
    return false;
  }
  nodes_.erase(normal(path));
  return true;
}

bool MemoryFileSystem::sync_dir(const std::string& dir) {
  const std::shared_ptr<Node> node = find(dir.empty() ? "." : dir);
  if (node == nullptr) return fail(ENOENT, false);
  return node->dir || fail(ENOTDIR, false);
}

std::string MemoryFileSystem::real_path(const std::string& path) {
  // "." and ".." taken out, from the root.
  std::vector<std::string> parts;
  // Walks the parts between slashes; the last part ends at path.size(), and the step past it ends
  // the loop. "/a/./b/../c" leaves a and c, giving "/a/c", and a ".." at the root stays there.
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  if (out.empty()) out = "/";
  if (find(out) == nullptr) return fail(ENOENT, std::string());
  return out;
}

bool MemoryFileSystem::is_folder(const std::string& path) {
  const std::shared_ptr<Node> node = find(path);
  return node != nullptr && node->dir;
}

bool MemoryFileSystem::make_folder(const std::string& path) {
  if (!add_dir(path)) return false;
  // add_dir leaves a folder shared, Node's default; one made here is private until share_folder
  // says otherwise.
  find(path)->shared = false;
  return true;
}

bool MemoryFileSystem::share_folder(const std::string& path, bool shared) {
  if (!is_folder(path)) return fail(ENOTDIR, false);
  find(path)->shared = shared;
  return true;
}

bool MemoryFileSystem::remove_folder(const std::string& path) {
  const std::shared_ptr<Node> node = find(path);
  if (node == nullptr) return fail(ENOENT, false);
  if (!node->dir) return fail(ENOTDIR, false);
  std::vector<std::string> names;
  if (!list_dir(path, &names)) return false;
  // Entries below would otherwise stay in the map with no parent folder.
  if (!names.empty()) return fail(ENOTEMPTY, false);
  if (normal(path) == "/" || normal(path) == ".") return fail(EBUSY, false);
  nodes_.erase(normal(path));
  return true;
}

std::map<std::string, std::shared_ptr<Node>> MemoryFileSystem::take_tree(const std::string& path) {
  const std::string root = normal(path);
  std::map<std::string, std::shared_ptr<Node>> tree;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    // The added slash keeps neighbours out: for "a/b" it matches "a/b/c" but not "a/bc". The
    // folder itself gets the key "" and "a/b/c" the key "/c", so put_tree only has to prepend the
    // new path.
    if (it->first == root || it->first.rfind(root + "/", 0) == 0) {
      tree[it->first.substr(root.size())] = it->second;
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  return tree;
}

// Replaces entries of the same name and leaves others standing, so callers clear the place first
// or check that it is free.
void MemoryFileSystem::put_tree(const std::string& path,
                                std::map<std::string, std::shared_ptr<Node>> tree) {
  const std::string root = normal(path);
  for (auto& [rest, node] : tree) nodes_[root + rest] = std::move(node);
}

bool MemoryFileSystem::rename_folder(const std::string& from, const std::string& to) {
  const std::string a = normal(from), b = normal(to);
  if (!is_folder(a)) return fail(ENOTDIR, false);
  // Nothing at `to`, and no folder moved into itself.
  if (find(b) != nullptr) return fail(EEXIST, false);
  if (!parent_exists(b)) return fail(ENOENT, false);
  // Moving "a" to "a/b" passes the parent test, because "a" still exists at that point, but would
  // leave the tree below a folder that take_tree has removed.
  if (b.rfind(a + "/", 0) == 0) return fail(EINVAL, false);
  put_tree(b, take_tree(a));
  return true;
}

bool MemoryFileSystem::exchange_folders(const std::string& a, const std::string& b) {
  const std::string x = normal(a), y = normal(b);
  if (!is_folder(x) || !is_folder(y)) return fail(ENOTDIR, false);
  // With one folder inside the other, taking the outer tree would carry the inner one along and
  // leave nothing to take for the second.
  if (x.rfind(y + "/", 0) == 0 || y.rfind(x + "/", 0) == 0) return fail(EINVAL, false);
  if (x == y) return true;
  // Both trees leave the map before either returns; putting one back earlier would mix its entries
  // with those still there. The nodes themselves move, so open files keep their bytes.
  auto tree_x = take_tree(x);
  auto tree_y = take_tree(y);
  put_tree(x, std::move(tree_y));
  put_tree(y, std::move(tree_x));
  return true;
}

}  // namespace zobek::test
