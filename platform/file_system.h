// The file system as both programs see it: what stands at a path, opening,
// creating, listing, renaming and erasing, and an open file read and written
// at offsets. shared/ reaches the disk only through this interface, so a test
// can hand DoorDir a wrapper that counts the calls or fails any one of them.
//
// Every call reports failure through its return value (false, -1 or
// nullptr); none throws. Implementations keep DOS's read-only attribute: a
// regular file whose write permission bits are all clear is never opened for
// writing, created over, erased or renamed over, also for root.
//
// Advisory locks on byte ranges belong to File (one open description each);
// they can be added there as further calls without changing these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zobek {

// What stands at a path. kOther is also the answer when the look itself
// fails: a failed look must never pass for a missing file, or a caller could
// create a fresh file over records it merely could not see.
enum class FileKind { kMissing, kRegular, kReadOnly, kOther };

class File {
 public:
  virtual ~File() = default;  // closes, dropping any failure

  // Up to n bytes at offset into buf: the count read, fewer only where the
  // file ends (0 at or past the end), -1 on failure.
  virtual int64_t read_at(int64_t offset, uint8_t* buf, size_t n) = 0;
  // All n bytes at offset, or false; after false some of them may have been
  // written.
  virtual bool write_at(int64_t offset, const uint8_t* buf, size_t n) = 0;
  // Size in bytes, -1 on failure.
  virtual int64_t size() = 0;
  // Forces the data to the disk.
  virtual bool sync() = 0;
  // Starts writing bytes [offset, offset + n) to the disk and returns
  // without waiting for them. Only a hint that lets a long copy overlap its
  // writing to the disk with its work; sync() is still what makes data
  // durable. By default it does nothing.
  virtual void start_sync(int64_t offset, int64_t n) {
    (void)offset;
    (void)n;
  }
  // Cuts (or extends with zero bytes) the file to size bytes.
  virtual bool truncate(int64_t size) = 0;
  // Closes; a second call does nothing and returns true. After close every
  // other call fails.
  virtual bool close() = 0;
};

class FileSystem {
 public:
  enum class Access { kRead, kReadWrite };

  virtual ~FileSystem() = default;

  // What stands at path, symbolic links followed (stat).
  virtual FileKind kind_of(const std::string& path) = 0;
  // What the entry itself is (lstat): a symbolic link is kOther.
  virtual FileKind entry_kind_of(const std::string& path) = 0;

  // Opens an existing regular file; kReadWrite fails on a read-only one.
  // Nothing else (a folder, a FIFO, a device) is opened.
  virtual std::unique_ptr<File> open_existing(const std::string& path, Access access) = 0;
  // Creates the file, or empties an existing regular writable one, open for
  // reading and writing.
  virtual std::unique_ptr<File> create_truncated(const std::string& path) = 0;

  // The names of a folder's entries ("." and ".." left out), in no order.
  virtual bool list_dir(const std::string& dir, std::vector<std::string>* names) = 0;
  // Atomically puts from (a regular file, read-only or not) in the place of
  // to (missing or a regular writable file) and syncs the folder that holds
  // to, so the new name survives a crash. False when the rename did not
  // happen.
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // Removes a regular writable file.
  virtual bool unlink(const std::string& path) = 0;
};

// The process's real file system.
FileSystem& posix_file_system();

}  // namespace zobek
