#include "shared/door_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/posix_file.h"

namespace zobek {
namespace {

using posix_file::Kind;

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

DoorDir::DoorDir(std::string root) : root_(std::move(root)) {}

std::string DoorDir::path_of(std::string_view name) const {
  std::string exact = root_;
  if (exact.empty() || exact.back() != '/') exact.push_back('/');
  exact.append(name);
  // Only bare names are looked up by case; a path is taken as it stands.
  if (name.empty() || name.find('/') != std::string_view::npos) return exact;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return exact;  // the exact spelling wins
  DIR* d = ::opendir(root_.empty() ? "." : root_.c_str());
  if (d == nullptr) return exact;
  // Of several spellings that differ only in case, the first in byte order
  // is taken, so that every call and both programs reach the same file.
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    std::string_view entry(e->d_name);
    if (same_ignoring_case(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  ::closedir(d);
  if (found.empty()) return exact;
  return exact.substr(0, exact.size() - name.size()) + found;
}

bool DoorDir::exists(std::string_view name) const {
  struct stat st;
  return ::lstat(path_of(name).c_str(), &st) == 0;
}

bool DoorDir::file_exists(std::string_view name) const {
  const int fd = posix_file::open_existing(path_of(name), true);
  if (fd < 0) return false;
  posix_file::close(fd);
  return true;
}

bool DoorDir::read_only(std::string_view name) const {
  return posix_file::kind_of(path_of(name)) == Kind::kReadOnly;
}

int64_t DoorDir::size_of(std::string_view name) const {
  const int fd = posix_file::open_existing(path_of(name), false);
  if (fd < 0) return -1;
  const int64_t size = posix_file::size_of(fd);
  posix_file::close(fd);
  return size;
}

bool DoorDir::erase(std::string_view name) const {
  const std::string path = path_of(name);
  if (posix_file::kind_of(path) != Kind::kRegular) return false;
  return ::unlink(path.c_str()) == 0;
}

bool DoorDir::rename(std::string_view from, std::string_view to) const {
  const std::string from_path = path_of(from);
  const Kind from_kind = posix_file::kind_of(from_path);
  if (from_kind != Kind::kRegular && from_kind != Kind::kReadOnly) return false;
  const std::string to_path = path_of(to);
  const Kind to_kind = posix_file::kind_of(to_path);
  if (to_kind != Kind::kMissing && to_kind != Kind::kRegular) return false;
  if (::rename(from_path.c_str(), to_path.c_str()) != 0) return false;
  // The new name is durable only once the directory itself is on the disk.
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

bool DoorDir::read_all(std::string_view name, std::string* out) const {
  const int fd = posix_file::open_existing(path_of(name), false);
  if (fd < 0) return false;
  std::string bytes;
  uint8_t chunk[4096];
  int64_t got;
  while ((got = posix_file::read_some(fd, chunk, sizeof chunk)) > 0) {
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
  }
  const bool closed = posix_file::close(fd);
  if (got < 0 || !closed) return false;
  *out = std::move(bytes);
  return true;
}

bool DoorDir::write_all(std::string_view name, std::string_view bytes) const {
  const int fd = posix_file::create_truncated(path_of(name));
  if (fd < 0) return false;
  const bool written =
      posix_file::write_at(fd, 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const bool closed = posix_file::close(fd);
  return written && closed;
}

}  // namespace zobek
