// Descriptor-level file access for the file layer of shared/ (DoorDir,
// RecordFile, TextReader) and nothing else. It keeps DOS's read-only
// attribute on Linux: a file whose write permission bits are all clear is
// never opened for writing, created over, erased or renamed over, also when
// the process runs as root, which the kernel would otherwise let through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zobek::posix_file {

enum class Kind { kMissing, kRegular, kReadOnly, kOther };

// What stands at path (links followed): a regular file that is writable or
// read-only, something else (a directory, a device), or nothing.
Kind kind_of(const std::string& path);

// Opens an existing regular file; with for_write it must not be read-only.
// Returns the descriptor or -1.
int open_existing(const std::string& path, bool for_write);

// Creates the file or empties an existing regular, writable one, open for
// reading and writing. Returns the descriptor or -1.
int create_truncated(const std::string& path);

// The whole n bytes at offset, or false.
bool read_at(int fd, int64_t offset, uint8_t* buf, size_t n);
bool write_at(int fd, int64_t offset, const uint8_t* buf, size_t n);

// Some bytes at the current position: the count read, 0 at the end, -1 on
// failure.
int64_t read_some(int fd, uint8_t* buf, size_t n);

// Size in bytes, -1 on failure.
int64_t size_of(int fd);
bool sync(int fd);
bool close(int fd);

}  // namespace zobek::posix_file
