/*
 * Opens regular files as raw descriptors and moves bytes through them, reporting failure only as
 * false or -1. Both opens look at the path first, then check the descriptor they got and close it
 * if it does not fit. The caller owns a returned descriptor until close(); no state is kept
 * between calls.
 */
#include "platform/posix_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zobek::posix_file {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

Kind kind_of_mode(mode_t mode) {
  if (!S_ISREG(mode)) return Kind::kOther;
  // One write bit is enough, whoever it belongs to: 0444 & 0222 is 0, so read-only, while 0464
  // leaves 0020 and counts as regular.
  return (mode & kWriteBits) == 0 ? Kind::kReadOnly : Kind::kRegular;
}

// Checked again on the open descriptor: the entry may have been replaced
// between the look at the path and the open.
bool descriptor_fits(int fd, bool for_write) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const Kind kind = kind_of_mode(st.st_mode);
  return kind == Kind::kRegular || (kind == Kind::kReadOnly && !for_write);
}

}  // namespace

Kind kind_of(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return Kind::kMissing;
  return kind_of_mode(st.st_mode);
}

int open_existing(const std::string& path, bool for_write) {
  const Kind kind = kind_of(path);
  // Not opening anything else keeps a FIFO or a device from blocking or
  // being written.
  if (kind != Kind::kRegular && (kind != Kind::kReadOnly || for_write)) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), (for_write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (!descriptor_fits(fd, for_write)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int create_truncated(const std::string& path) {
  const Kind kind = kind_of(path);
  if (kind != Kind::kMissing && kind != Kind::kRegular) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (!descriptor_fits(fd, true)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// In a file of 100 bytes, 20 bytes at offset 90 read 10, then 0: the answer is false with buf
// partly filled.
bool read_at(int fd, int64_t offset, uint8_t* buf, size_t n) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, buf, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // 0: the file ends inside the range
    buf += got;
    offset += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

// After false, the bytes of earlier rounds stay written.
bool write_at(int fd, int64_t offset, const uint8_t* buf, size_t n) {
  while (n > 0) {
    const ssize_t put = ::pwrite(fd, buf, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    buf += put;
    offset += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

// Moves the descriptor's own position, which pread and pwrite leave alone. A count below n need
// not mean the end.
int64_t read_some(int fd, uint8_t* buf, size_t n) {
  ssize_t got;
  do {
    got = ::read(fd, buf, n);
  } while (got < 0 && errno == EINTR);
  return got;
}

int64_t size_of(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

bool sync(int fd) { return ::fsync(fd) == 0; }

// Not repeated on EINTR: Linux has already freed the number, and a second close could hit a
// descriptor opened since.
bool close(int fd) { return ::close(fd) == 0; }

}  // namespace zobek::posix_file
