#include "shared/door_dir.h"

#include <utility>
#include <vector>

#include "shared/text.h"

namespace zobek {
DoorDir::DoorDir(std::string root) : DoorDir(std::move(root), &posix_file_system()) {}

DoorDir::DoorDir(std::string root, FileSystem* fs) : root_(std::move(root)), fs_(fs) {}

DoorDir DoorDir::with_lock(DoorLock* lock) const {
  DoorDir locked = *this;
  locked.lock_ = lock;
  return locked;
}

std::string DoorDir::path_of(std::string_view name) const {
  std::string exact = root_;
  if (exact.empty() || exact.back() != '/') exact.push_back('/');
  exact.append(name);
  // Only bare names are looked up by case; a path is taken as it stands.
  if (name.empty() || name.find('/') != std::string_view::npos) return exact;
  // The exact spelling wins; so does a look that fails, which must not send
  // the caller to another file.
  if (fs_->entry_kind_of(exact) != FileKind::kMissing) return exact;
  std::vector<std::string> entries;
  if (!fs_->list_dir(root_.empty() ? "." : root_, &entries)) return exact;
  // Of several spellings that differ only in case, the first in byte order
  // is taken, so that every call and both programs reach the same file.
  std::string found;
  for (const std::string& entry : entries) {
    if (same_ignoring_case(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  if (found.empty()) return exact;
  return exact.substr(0, exact.size() - name.size()) + found;
}

bool DoorDir::exists(std::string_view name) const {
  return fs_->entry_kind_of(path_of(name)) != FileKind::kMissing;
}

bool DoorDir::file_exists(std::string_view name) const {
  // Only the open answers the question; a failed close of a descriptor that
  // did open changes nothing about the file.
  const std::unique_ptr<File> file = open(name, FileSystem::Access::kReadWrite);
  if (file == nullptr) return false;
  file->close();
  return true;
}

bool DoorDir::read_only(std::string_view name) const {
  return fs_->kind_of(path_of(name)) == FileKind::kReadOnly;
}

int64_t DoorDir::size_of(std::string_view name) const {
  const std::unique_ptr<File> file = open(name, FileSystem::Access::kRead);
  if (file == nullptr) return -1;
  const int64_t size = file->size();
  return file->close() ? size : -1;
}

std::unique_ptr<File> DoorDir::open(std::string_view name, FileSystem::Access access) const {
  return fs_->open_existing(path_of(name), access);
}

std::unique_ptr<File> DoorDir::create(std::string_view name) const {
  return fs_->create_truncated(path_of(name));
}

bool DoorDir::erase(std::string_view name) const { return fs_->unlink(path_of(name)); }

bool DoorDir::rename(std::string_view from, std::string_view to) const {
  return fs_->rename(path_of(from), path_of(to));
}

bool DoorDir::read_all(std::string_view name, std::string* out) const {
  const std::unique_ptr<File> file = open(name, FileSystem::Access::kRead);
  if (file == nullptr) return false;
  std::string bytes;
  uint8_t chunk[4096];
  int64_t got;
  while ((got = file->read_at(static_cast<int64_t>(bytes.size()), chunk, sizeof chunk)) > 0) {
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
  }
  const bool closed = file->close();
  if (got < 0 || !closed) return false;
  *out = std::move(bytes);
  return true;
}

bool DoorDir::write_all(std::string_view name, std::string_view bytes) const {
  const std::unique_ptr<File> file = create(name);
  if (file == nullptr) return false;
  const bool written =
      file->write_at(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const bool closed = file->close();
  return written && closed;
}

}  // namespace zobek
