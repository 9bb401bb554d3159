#include "shared/record_file.h"

#include "platform/posix_file.h"

namespace zobek {

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const DoorDir& dir, std::string_view name, size_t record_size, Mode mode) {
  close();
  if (record_size == 0) return false;
  fd_ = posix_file::open_existing(dir.path_of(name), mode == Mode::kReadWrite);
  record_size_ = record_size;
  return fd_ >= 0;
}

bool RecordFile::create(const DoorDir& dir, std::string_view name, size_t record_size) {
  close();
  if (record_size == 0) return false;
  fd_ = posix_file::create_truncated(dir.path_of(name));
  record_size_ = record_size;
  return fd_ >= 0;
}

int64_t RecordFile::count() const {
  if (fd_ < 0) return -1;
  const int64_t size = posix_file::size_of(fd_);
  if (size < 0) return -1;
  // Integer division drops a torn record at the end.
  return size / static_cast<int64_t>(record_size_);
}

bool RecordFile::read(int64_t n, uint8_t* buf) const {
  const int64_t records = count();
  if (n < 0 || n >= records) return false;
  return posix_file::read_at(fd_, n * static_cast<int64_t>(record_size_), buf, record_size_);
}

bool RecordFile::write(int64_t n, const uint8_t* buf) {
  const int64_t records = count();
  // Writing past count() would leave a hole of zero bytes that would read
  // as records; at count() the write lands on a torn tail, if any, and
  // makes the file whole again.
  if (n < 0 || n > records) return false;
  return posix_file::write_at(fd_, n * static_cast<int64_t>(record_size_), buf, record_size_);
}

bool RecordFile::append(const uint8_t* buf) {
  const int64_t records = count();
  return records >= 0 && write(records, buf);
}

bool RecordFile::sync() { return fd_ >= 0 && posix_file::sync(fd_); }

bool RecordFile::close() {
  if (fd_ < 0) return true;
  const bool closed = posix_file::close(fd_);
  fd_ = -1;
  return closed;
}

}  // namespace zobek
