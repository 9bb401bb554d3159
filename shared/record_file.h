// Fixed-record files: a plain sequence of records of one size, no header, no
// trailer. The record count is the file size divided by the record size; a
// partial record at the end (left by a crash during an append) is ignored,
// never read as a record and never an error, and the next append overwrites
// it. Every operation reports failure by returning false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "shared/door_dir.h"

namespace zobek {

class RecordFile {
 public:
  enum class Mode { kRead, kReadWrite };

  RecordFile() = default;
  ~RecordFile();  // closes
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens an existing file. kReadWrite fails on a read-only file.
  bool open(const DoorDir& dir, std::string_view name, size_t record_size, Mode mode);
  // Creates the file, or empties an existing one, for reading and writing.
  // Fails on a read-only file.
  bool create(const DoorDir& dir, std::string_view name, size_t record_size);

  bool is_open() const { return file_ != nullptr; }
  // Whole records in the file; -1 on failure.
  int64_t count() const;
  // Reads record n (0-based) into buf; false on failure or when n is not a
  // whole record of the file.
  bool read(int64_t n, uint8_t* buf) const;
  // Writes record n (0-based; n may be count(), which appends).
  bool write(int64_t n, const uint8_t* buf);
  // Writes at record count().
  bool append(const uint8_t* buf);
  // Forces the data to the disk.
  bool sync();
  bool close();

 private:
  std::unique_ptr<File> file_;
  size_t record_size_ = 0;
};

}  // namespace zobek
