// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-record files: a plain sequence of records of one size, no header, no
// trailer. The record count is the file size divided by the record size; a
// partial record at the end (left by a crash during an append) is ignored,
// never read as a record and never an error, and the next append overwrites
// it. Every operation reports failure by returning false (or -1), and keeps
// what failed in failure(): the file's path, the step and the reason.
//
// Runs of records go in one call each, so a pass over a large file costs a
// system call per run, not per record. Reads find the end of the file from
// what they get back. A file this object created is taken to be written by
// it alone (the utility's temp files; DELTRK.DAT, written at record 0), so
// it keeps its own count of the records in it; a write to an opened file
// asks the file system for the size first, since another process may have
// appended to it or cut a failed append off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "shared/door_dir.h"
#include "shared/file_failure.h"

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
  // The path the last open or create reached.
  const std::string& path() const { return path_; }
  // What the last failing call of this object was, and why; failed() is
  // false until one fails.
  const FileFailure& failure() const { return failure_; }

  // Whole records in the file now; -1 on failure.
  int64_t count();
  // Reads record n (0-based) into buf; false on failure or when n is not a
  // whole record of the file.
  bool read(int64_t n, uint8_t* buf);
  // Reads up to max records from record first on into buf (room for max
  // records): the number of whole records read, fewer only where the file
  // ends (0 at or past its end or at a torn tail), -1 on failure.
  int64_t read_run(int64_t first, int64_t max, uint8_t* buf);
  // Writes record n (0-based; n may be count(), which appends).
  bool write(int64_t n, const uint8_t* buf);
  // Writes records first .. first + records - 1 from buf in one call; first
  // may be count(), never beyond, so no hole of zero bytes is left.
  bool write_run(int64_t first, int64_t records, const uint8_t* buf);
  // Writes at record count().
  bool append(const uint8_t* buf);
  // Forces the data to the disk.
  bool sync();
  // Starts writing records first .. first + records - 1 to the disk without
  // waiting (a hint; only sync() makes them durable).
  void start_sync(int64_t first, int64_t records);
  bool close();

 private:
  // Keeps what failed; false for `return failed(...)`.
  bool failed(FileStep step);
  bool failed(FileStep step, IoError error);

  std::unique_ptr<File> file_;
  std::string path_;
  FileFailure failure_;
  size_t record_size_ = 0;
  // Records in a file created here; -1 for an opened file, or after a
  // failed write.
  int64_t own_records_ = -1;
};

}  // namespace zobek
