#include "shared/text_reader.h"

#include "platform/posix_file.h"

namespace zobek {
namespace {
constexpr size_t kChunk = 4096;
}  // namespace

TextReader::~TextReader() { close(); }

bool TextReader::open(const DoorDir& dir, std::string_view name) {
  close();
  fd_ = posix_file::open_existing(dir.path_of(name), false);
  buf_.clear();
  pos_ = 0;
  eof_ = false;
  error_ = false;
  return fd_ >= 0;
}

bool TextReader::fill() {
  buf_.resize(kChunk);
  const int64_t got = posix_file::read_some(fd_, reinterpret_cast<uint8_t*>(buf_.data()), kChunk);
  pos_ = 0;
  if (got < 0) {
    buf_.clear();
    error_ = true;
    return false;
  }
  buf_.resize(static_cast<size_t>(got));
  if (got == 0) eof_ = true;
  return got > 0;
}

TextReader::Result TextReader::read_line(std::string* line) {
  line->clear();
  if (fd_ < 0 || error_) return Result::kError;
  // The line's CR is kept until its LF shows whether it was part of the
  // ending; it may also be the 256th character, so one more is taken.
  bool started = false;
  for (;;) {
    if (pos_ >= buf_.size()) {
      if (eof_ || !fill()) {
        if (error_) return Result::kError;
        if (!started) return Result::kEnd;
        break;  // a last line without an ending
      }
    }
    const char c = buf_[pos_++];
    started = true;
    if (c == '\n') break;
    if (line->size() <= kMaxLine) line->push_back(c);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (line->size() > kMaxLine) line->resize(kMaxLine);
  return Result::kLine;
}

bool TextReader::close() {
  if (fd_ < 0) return true;
  const bool closed = posix_file::close(fd_);
  fd_ = -1;
  return closed;
}

}  // namespace zobek
