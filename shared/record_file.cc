#include "shared/record_file.h"

namespace zobek {

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const DoorDir& dir, std::string_view name, size_t record_size, Mode mode) {
  close();
  if (record_size == 0) return false;
  file_ = dir.open(
      name, mode == Mode::kReadWrite ? FileSystem::Access::kReadWrite : FileSystem::Access::kRead);
  record_size_ = record_size;
  return file_ != nullptr;
}

bool RecordFile::create(const DoorDir& dir, std::string_view name, size_t record_size) {
  close();
  if (record_size == 0) return false;
  file_ = dir.create(name);
  record_size_ = record_size;
  return file_ != nullptr;
}

int64_t RecordFile::count() const {
  if (file_ == nullptr) return -1;
  const int64_t size = file_->size();
  if (size < 0) return -1;
  // Integer division drops a torn record at the end.
  return size / static_cast<int64_t>(record_size_);
}

bool RecordFile::read(int64_t n, uint8_t* buf) const {
  const int64_t records = count();
  if (n < 0 || n >= records) return false;
  return file_->read_at(n * static_cast<int64_t>(record_size_), buf, record_size_) ==
         static_cast<int64_t>(record_size_);
}

bool RecordFile::write(int64_t n, const uint8_t* buf) {
  const int64_t records = count();
  // Writing past count() would leave a hole of zero bytes that would read
  // as records; at count() the write lands on a torn tail, if any, and
  // makes the file whole again.
  if (n < 0 || n > records) return false;
  return file_->write_at(n * static_cast<int64_t>(record_size_), buf, record_size_);
}

bool RecordFile::append(const uint8_t* buf) {
  const int64_t records = count();
  return records >= 0 && write(records, buf);
}

bool RecordFile::sync() { return file_ != nullptr && file_->sync(); }

bool RecordFile::close() {
  if (file_ == nullptr) return true;
  const bool closed = file_->close();
  file_.reset();
  return closed;
}

}  // namespace zobek
