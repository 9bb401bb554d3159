// SPDX-License-Identifier: GPL-2.0-or-later
// The real file system on POSIX descriptors. The read-only rule is checked
// here, once for every caller, both on the path and again on the open
// descriptor, since the entry may be replaced between the look and the open.
// Every failing call keeps errno (or the rule it broke) as its last_error.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/file_system.h"

namespace zobek {

std::string IoError::reason() const {
  if (!words_.empty()) return words_;
  if (code_ != 0) return std::strerror(code_);
  return "reason unknown";
}

bool IoError::missing() const { return code_ == ENOENT || code_ == ENOTDIR; }

IoError IoError::no_such_file() { return IoError(ENOENT); }

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The refusals of the interface's own, in the words the sysop reads.
IoError read_only_refusal() { return IoError(EACCES, "read-only (no write permission)"); }
IoError not_a_file(mode_t mode) {
  if (S_ISDIR(mode)) return IoError(EISDIR);
  return IoError(EINVAL, "not a regular file");
}

FileKind kind_of_mode(mode_t mode) {
  if (!S_ISREG(mode)) return FileKind::kOther;
  return (mode & kWriteBits) == 0 ? FileKind::kReadOnly : FileKind::kRegular;
}

// What stands at path (lstat when `entry`), with the reason of any answer
// but a usable file: only "no such entry" is missing; any other failed
// look is kOther.
FileKind look(const std::string& path, bool entry, IoError* why) {
  struct stat st;
  const int result = entry ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
  if (result != 0) {
    *why = IoError(errno);
    return why->missing() ? FileKind::kMissing : FileKind::kOther;
  }
  if (entry && S_ISLNK(st.st_mode)) {
    *why = IoError(EINVAL, "a symbolic link");
    return FileKind::kOther;
  }
  const FileKind kind = kind_of_mode(st.st_mode);
  if (kind == FileKind::kOther) *why = not_a_file(st.st_mode);
  if (kind == FileKind::kReadOnly) *why = read_only_refusal();
  return kind;
}

// The descriptor is still a file of the kind looked for; false with the
// reason when not.
bool descriptor_fits(int fd, bool for_write, IoError* why) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *why = IoError(errno);
    return false;
  }
  const FileKind kind = kind_of_mode(st.st_mode);
  if (kind == FileKind::kRegular || (kind == FileKind::kReadOnly && !for_write)) return true;
  *why = kind == FileKind::kReadOnly ? read_only_refusal() : not_a_file(st.st_mode);
  return false;
}

int open_checked(const std::string& path, int flags, bool for_write, IoError* why) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *why = IoError(errno);
    return -1;
  }
  if (!descriptor_fits(fd, for_write, why)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A new name is durable only once the folder that holds it is on the disk.
// False, with the reason in *why when given, when the folder could not be
// synced.
bool sync_folder(const std::string& folder, IoError* why = nullptr) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (why != nullptr) *why = IoError(errno);
    return false;
  }
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  // A file system that cannot sync a folder (EINVAL) keeps its entries
  // by other means.
  const bool synced = result == 0 || errno == EINVAL;
  if (!synced && why != nullptr) *why = IoError(errno);
  ::close(fd);
  return synced;
}

struct flock range(int64_t offset, int64_t length, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  return fl;
}

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(); }

  int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
    if (!usable(offset)) return -1;
    size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, buf + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return failed(-1);
      if (got == 0) break;  // the end of the file
      done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
  }

  bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
    if (!usable(offset)) return false;
    while (n > 0) {
      const ssize_t put = ::pwrite(fd_, buf, n, static_cast<off_t>(offset));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return failed(false);
      // A write that takes nothing and says nothing is a full disk.
      if (put == 0) return failed(false, ENOSPC);
      buf += put;
      offset += put;
      n -= static_cast<size_t>(put);
    }
    return true;
  }

  int64_t size() override {
    struct stat st;
    if (!usable(0)) return -1;
    if (::fstat(fd_, &st) != 0) return failed(-1);
    return st.st_size;
  }

  bool sync() override {
    if (!usable(0)) return false;
    return ::fsync(fd_) == 0 || failed(false);
  }

  void start_sync(int64_t offset, int64_t n) override {
    // A hint only: a failure here is found again by the sync that follows.
    if (fd_ >= 0 && offset >= 0 && n > 0) {
      ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(n),
                        SYNC_FILE_RANGE_WRITE);
    }
  }

  bool truncate(int64_t size) override {
    if (!usable(size)) return false;
    int result;
    do {
      result = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 || failed(false);
  }

  bool close() override {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    if (!closed) error_ = IoError(errno);
    fd_ = -1;
    return closed;
  }

  LockResult lock(int64_t offset, int64_t length, LockMode mode, bool wait) override {
    if (!usable(offset) || length <= 0) return LockResult::kFailed;
    struct flock fl = range(offset, length, mode == LockMode::kShared ? F_RDLCK : F_WRLCK);
    int result;
    do {
      result = ::fcntl(fd_, wait ? F_SETLKW : F_SETLK, &fl);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return LockResult::kTaken;
    // Both answers mean "held by another process", depending on the system.
    if (!wait && (errno == EAGAIN || errno == EACCES)) return LockResult::kBusy;
    error_ = IoError(errno);
    return LockResult::kFailed;
  }

  bool unlock(int64_t offset, int64_t length) override {
    if (!usable(offset) || length <= 0) return false;
    struct flock fl = range(offset, length, F_UNLCK);
    return ::fcntl(fd_, F_SETLK, &fl) == 0 || failed(false);
  }

  bool lock_holder(int64_t offset, int64_t length, LockMode mode, LockHolder* holder) override {
    if (!usable(offset) || length <= 0) return false;
    struct flock fl = range(offset, length, mode == LockMode::kShared ? F_RDLCK : F_WRLCK);
    if (::fcntl(fd_, F_GETLK, &fl) != 0) return failed(false);
    if (fl.l_type == F_UNLCK) return false;
    holder->process_id = fl.l_pid > 0 ? fl.l_pid : 0;
    holder->mode = fl.l_type == F_WRLCK ? LockMode::kExclusive : LockMode::kShared;
    return true;
  }

  IoError last_error() const override { return error_; }

 private:
  // The file is open and the offset is one; otherwise the reason is kept.
  bool usable(int64_t offset) {
    if (fd_ < 0) return failed(false, EBADF);
    if (offset < 0) return failed(false, EINVAL);
    return true;
  }
  template <typename T>
  T failed(T result, int code = 0) {
    error_ = IoError(code != 0 ? code : errno);
    return result;
  }

  int fd_;
  IoError error_;
};

// A file open for appending (O_APPEND) whose every append is one write.
class PosixAppendFile : public AppendFile {
 public:
  explicit PosixAppendFile(int fd) : fd_(fd) {}
  ~PosixAppendFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool append(std::string_view bytes, std::string* reason) override {
    // One write, never continued: a second write could land behind another
    // process's line.
    ssize_t put;
    do {
      put = ::write(fd_, bytes.data(), bytes.size());
    } while (put < 0 && errno == EINTR);
    if (put < 0) {
      *reason = std::strerror(errno);
      return false;
    }
    if (static_cast<size_t>(put) != bytes.size()) {
      *reason = "only part of it was written (the disk may be full)";
      return false;
    }
    return true;
  }

  bool still_at(const std::string& path) override {
    struct stat here {
    }, there{};
    return ::fstat(fd_, &here) == 0 && ::stat(path.c_str(), &there) == 0 &&
           here.st_dev == there.st_dev && here.st_ino == there.st_ino;
  }

  bool close(std::string* reason) override {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0 || ::close(fd) == 0) return true;
    *reason = std::strerror(errno);
    return false;
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  FileKind kind_of(const std::string& path) override { return look(path, false, &error_); }

  FileKind entry_kind_of(const std::string& path) override { return look(path, true, &error_); }

  std::unique_ptr<File> open_existing(const std::string& path, Access access) override {
    const bool for_write = access == Access::kReadWrite;
    const FileKind kind = look(path, false, &error_);
    // Not opening anything else keeps a FIFO or a device from blocking or
    // being written.
    if (kind != FileKind::kRegular && (kind != FileKind::kReadOnly || for_write)) return nullptr;
    const int fd = open_checked(path, for_write ? O_RDWR : O_RDONLY, for_write, &error_);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }

  std::unique_ptr<File> create_truncated(const std::string& path) override {
    const FileKind kind = look(path, false, &error_);
    if (kind != FileKind::kMissing && kind != FileKind::kRegular) return nullptr;
    const int fd = open_checked(path, O_RDWR | O_CREAT | O_TRUNC, true, &error_);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }

  std::unique_ptr<File> open_or_create(const std::string& path) override {
    const FileKind kind = look(path, false, &error_);
    if (kind != FileKind::kMissing && kind != FileKind::kRegular) return nullptr;
    const int fd = open_checked(path, O_RDWR | O_CREAT, true, &error_);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }

  std::unique_ptr<File> create_exclusive(const std::string& path) override {
    // O_EXCL also refuses a symbolic link, dangling or not.
    const int fd = open_checked(path, O_RDWR | O_CREAT | O_EXCL, true, &error_);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }

  bool list_dir(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    return for_each_in_dir(dir, [names](const std::string& name) {
      names->push_back(name);
      return true;
    });
  }

  bool for_each_in_dir(const std::string& dir,
                       const std::function<bool(const std::string&)>& each) override {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
      error_ = IoError(errno);
      return false;
    }
    std::string name;
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
      name = e->d_name;
      if (name == "." || name == "..") continue;
      if (!each(name)) {
        ::closedir(d);
        return false;
      }
      errno = 0;
    }
    const int read_error = errno;
    ::closedir(d);
    if (read_error != 0) {
      error_ = IoError(read_error);
      return false;
    }
    return true;
  }

  bool rename(const std::string& from, const std::string& to) override {
    const FileKind from_kind = look(from, false, &error_);
    if (from_kind != FileKind::kRegular && from_kind != FileKind::kReadOnly) return false;
    const FileKind to_kind = look(to, false, &error_);
    if (to_kind != FileKind::kMissing && to_kind != FileKind::kRegular) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) {
      error_ = IoError(errno);
      return false;
    }
    return true;
  }

  bool unlink(const std::string& path) override {
    const FileKind kind = look(path, false, &error_);
    if (kind != FileKind::kRegular) return false;
    if (::unlink(path.c_str()) != 0) {
      error_ = IoError(errno);
      return false;
    }
    return true;
  }

  bool link(const std::string& from, const std::string& to) override {
    if (look(from, false, &error_) != FileKind::kRegular) return false;
    if (::link(from.c_str(), to.c_str()) != 0) {
      error_ = IoError(errno);
      return false;
    }
    return true;
  }

  int64_t seconds_since_change(const std::string& path) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      error_ = IoError(errno);
      return -1;
    }
    const time_t now = ::time(nullptr);
    return now >= st.st_mtime ? static_cast<int64_t>(now - st.st_mtime) : 0;
  }

  bool sync_dir(const std::string& dir) override { return sync_folder(dir, &error_); }

  IoError last_error() const override { return error_; }

  int64_t process_id() override { return ::getpid(); }

  bool process_running(int64_t id) override {
    if (id <= 0 || id > INT_MAX) return false;
    // Signal 0 only asks: EPERM means the process is there, another user's.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
  }

  bool is_folder(const std::string& path) override {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool make_folder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    error_ = IoError(errno);
    return false;
  }

  bool share_folder(const std::string& path, bool shared) override {
    if (!is_folder(path)) {
      error_ = IoError(ENOTDIR);
      return false;
    }
    // Shared, a folder is open to whom the umask opens new files: a web
    // server reads the folder as it reads the pages in it.
    mode_t mask = ::umask(0077);
    ::umask(mask);
    if (::chmod(path.c_str(), shared ? (0777 & ~mask) | 0700 : 0700) == 0) return true;
    error_ = IoError(errno);
    return false;
  }

  bool remove_folder(const std::string& path) override {
    if (::rmdir(path.c_str()) == 0) return true;
    error_ = IoError(errno);
    return false;
  }

  bool rename_folder(const std::string& from, const std::string& to) override {
    if (!is_folder(from)) {
      error_ = IoError(ENOTDIR);
      return false;
    }
    // RENAME_NOREPLACE: a folder that appeared at `to` meanwhile is never
    // replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      error_ = IoError(errno);
      return false;
    }
    sync_folder(folder_of(to));
    return true;
  }

  bool exchange_folders(const std::string& a, const std::string& b) override {
    if (!is_folder(a) || !is_folder(b)) {
      error_ = IoError(ENOTDIR);
      return false;
    }
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
      error_ = IoError(errno);
      return false;
    }
    sync_folder(folder_of(a));
    if (folder_of(b) != folder_of(a)) sync_folder(folder_of(b));
    return true;
  }

  bool sync_file_system(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error_ = IoError(errno);
      return false;
    }
    const bool synced = ::syncfs(fd) == 0;
    if (!synced) error_ = IoError(errno);
    ::close(fd);
    return synced;
  }

  std::string real_path(const std::string& path) override {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      error_ = IoError(errno);
      return "";
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
  }

  std::unique_ptr<AppendFile> open_append(const std::string& path, std::string* reason) override {
    // Nothing but a missing or regular writable file: a FIFO would block
    // the open, a device is no log.
    const FileKind kind = kind_of(path);
    if (kind == FileKind::kReadOnly) {
      *reason = "the file is read-only";
      return nullptr;
    }
    if (kind != FileKind::kMissing && kind != FileKind::kRegular) {
      *reason = "not a regular file";
      return nullptr;
    }
    int fd;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                  0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      *reason = std::strerror(errno);
      return nullptr;
    }
    IoError why;
    if (!descriptor_fits(fd, true, &why)) {
      ::close(fd);
      *reason = "not a regular writable file";
      return nullptr;
    }
    return std::make_unique<PosixAppendFile>(fd);
  }

  bool append(const std::string& path, std::string_view bytes, std::string* reason) override {
    std::unique_ptr<AppendFile> file = open_append(path, reason);
    return file != nullptr && file->append(bytes, reason) && file->close(reason);
  }

 private:
  IoError error_;
};

}  // namespace

FileSystem& posix_file_system() {
  static PosixFileSystem* const instance = new PosixFileSystem();
  return *instance;
}

std::string working_folder() {
  const std::string path = posix_file_system().real_path(".");
  return path.empty() ? "." : path;
}

}  // namespace zobek
