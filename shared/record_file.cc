// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/record_file.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zobek {

RecordFile::~RecordFile() { close(); }

bool RecordFile::failed(FileStep step) {
  return failed(step, file_ != nullptr ? file_->last_error() : IoError());
}

bool RecordFile::failed(FileStep step, IoError error) {
  failure_ = FileFailure{path_, step, std::move(error)};
  return false;
}

bool RecordFile::open(const DoorDir& dir, std::string_view name, size_t record_size, Mode mode) {
  close();
  failure_ = FileFailure{};
  if (record_size == 0) return false;
  path_ = dir.path_of(name);
  file_ = dir.open_path(
      path_, mode == Mode::kReadWrite ? FileSystem::Access::kReadWrite : FileSystem::Access::kRead,
      &failure_);
  record_size_ = record_size;
  own_records_ = -1;
  return file_ != nullptr;
}

bool RecordFile::create(const DoorDir& dir, std::string_view name, size_t record_size) {
  close();
  failure_ = FileFailure{};
  if (record_size == 0) return false;
  path_ = dir.path_of(name);
  file_ = dir.create_path(path_, &failure_);
  record_size_ = record_size;
  own_records_ = file_ != nullptr ? 0 : -1;
  return file_ != nullptr;
}

int64_t RecordFile::count() {
  if (file_ == nullptr) return -1;
  const int64_t size = file_->size();
  if (size < 0) {
    failed(FileStep::kSize);
    return -1;
  }
  // Integer division drops a torn record at the end.
  return size / static_cast<int64_t>(record_size_);
}

bool RecordFile::read(int64_t n, uint8_t* buf) {
  const int64_t got = read_run(n, 1, buf);
  if (got == 0) {
    return failed(FileStep::kRead,
                  IoError(0, "no record " + std::to_string(n) + ": the file ends before it"));
  }
  return got == 1;
}

int64_t RecordFile::read_run(int64_t first, int64_t max, uint8_t* buf) {
  if (file_ == nullptr || first < 0 || max < 0) return -1;
  if (max == 0) return 0;
  const int64_t size = static_cast<int64_t>(record_size_);
  const int64_t got = file_->read_at(first * size, buf, static_cast<size_t>(max * size));
  if (got < 0) {
    failed(FileStep::kRead);
    return -1;
  }
  // A short read ends at the end of the file; a torn record there is none.
  return got / size;
}

bool RecordFile::write(int64_t n, const uint8_t* buf) { return write_run(n, 1, buf); }

bool RecordFile::write_run(int64_t first, int64_t records, const uint8_t* buf) {
  if (file_ == nullptr || first < 0 || records < 0) return false;
  // Writing past the count would leave a hole of zero bytes that would read
  // as records; at the count the write lands on a torn tail, if any, and
  // makes the file whole again.
  const int64_t standing = own_records_ >= 0 ? own_records_ : count();
  if (standing < 0) return false;
  if (first > standing) {
    return failed(FileStep::kWrite, IoError(0, "record " + std::to_string(first) +
                                                   " would leave a hole: the file holds " +
                                                   std::to_string(standing)));
  }
  if (records == 0) return true;
  const int64_t size = static_cast<int64_t>(record_size_);
  if (!file_->write_at(first * size, buf, static_cast<size_t>(records * size))) {
    // Some of the bytes may stand, others not: the file system knows.
    own_records_ = -1;
    return failed(FileStep::kWrite);
  }
  if (own_records_ >= 0) own_records_ = std::max(own_records_, first + records);
  return true;
}

bool RecordFile::append(const uint8_t* buf) {
  const int64_t records = count();
  return records >= 0 && write(records, buf);
}

bool RecordFile::sync() {
  if (file_ == nullptr) return false;
  return file_->sync() || failed(FileStep::kSync);
}

void RecordFile::start_sync(int64_t first, int64_t records) {
  if (file_ == nullptr || first < 0 || records <= 0) return;
  const int64_t size = static_cast<int64_t>(record_size_);
  file_->start_sync(first * size, records * size);
}

bool RecordFile::close() {
  own_records_ = -1;
  if (file_ == nullptr) return true;
  const bool closed = file_->close() || failed(FileStep::kClose);
  file_.reset();
  return closed;
}

}  // namespace zobek
