#include "shared/record_file.h"

#include <algorithm>

namespace zobek {

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const DoorDir& dir, std::string_view name, size_t record_size, Mode mode) {
  close();
  if (record_size == 0) return false;
  file_ = dir.open(
      name, mode == Mode::kReadWrite ? FileSystem::Access::kReadWrite : FileSystem::Access::kRead);
  record_size_ = record_size;
  own_records_ = -1;
  return file_ != nullptr;
}

bool RecordFile::create(const DoorDir& dir, std::string_view name, size_t record_size) {
  close();
  if (record_size == 0) return false;
  file_ = dir.create(name);
  record_size_ = record_size;
  own_records_ = file_ != nullptr ? 0 : -1;
  return file_ != nullptr;
}

int64_t RecordFile::count() {
  if (file_ == nullptr) return -1;
  const int64_t size = file_->size();
  if (size < 0) return -1;
  // Integer division drops a torn record at the end.
  return size / static_cast<int64_t>(record_size_);
}

bool RecordFile::read(int64_t n, uint8_t* buf) { return read_run(n, 1, buf) == 1; }

int64_t RecordFile::read_run(int64_t first, int64_t max, uint8_t* buf) {
  if (file_ == nullptr || first < 0 || max < 0) return -1;
  if (max == 0) return 0;
  const int64_t size = static_cast<int64_t>(record_size_);
  const int64_t got = file_->read_at(first * size, buf, static_cast<size_t>(max * size));
  if (got < 0) return -1;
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
  if (standing < 0 || first > standing) return false;
  if (records == 0) return true;
  const int64_t size = static_cast<int64_t>(record_size_);
  if (!file_->write_at(first * size, buf, static_cast<size_t>(records * size))) {
    // Some of the bytes may stand, others not: the file system knows.
    own_records_ = -1;
    return false;
  }
  if (own_records_ >= 0) own_records_ = std::max(own_records_, first + records);
  return true;
}

bool RecordFile::append(const uint8_t* buf) {
  const int64_t records = count();
  return records >= 0 && write(records, buf);
}

bool RecordFile::sync() { return file_ != nullptr && file_->sync(); }

void RecordFile::start_sync(int64_t first, int64_t records) {
  if (file_ == nullptr || first < 0 || records <= 0) return;
  const int64_t size = static_cast<int64_t>(record_size_);
  file_->start_sync(first * size, records * size);
}

bool RecordFile::close() {
  own_records_ = -1;
  if (file_ == nullptr) return true;
  const bool closed = file_->close();
  file_.reset();
  return closed;
}

}  // namespace zobek
