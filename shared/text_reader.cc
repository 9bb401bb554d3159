// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/text_reader.h"

#include <string>

namespace zobek {
namespace {
constexpr size_t kChunk = 4096;
}  // namespace

TextReader::~TextReader() { close(); }

bool TextReader::open(const DoorDir& dir, std::string_view name) {
  close();
  failure_ = FileFailure{};
  path_ = dir.path_of(name);
  file_ = dir.open_path(path_, FileSystem::Access::kRead, &failure_);
  offset_ = 0;
  buf_.clear();
  pos_ = 0;
  eof_ = false;
  error_ = false;
  return file_ != nullptr;
}

bool TextReader::fill() {
  buf_.resize(kChunk);
  const int64_t got = file_->read_at(offset_, reinterpret_cast<uint8_t*>(buf_.data()), kChunk);
  pos_ = 0;
  if (got < 0) {
    buf_.clear();
    error_ = true;
    failure_ = FileFailure{path_, FileStep::kRead, file_->last_error()};
    return false;
  }
  buf_.resize(static_cast<size_t>(got));
  offset_ += got;
  if (got == 0) eof_ = true;
  return got > 0;
}

TextReader::Result TextReader::read_line(std::string* line) {
  line->clear();
  if (file_ == nullptr || error_) return Result::kError;
  // The line's CR is kept until its LF shows whether it was part of the
  // ending; it may also be the 256th character, so one more is taken.
  bool started = false;
  for (;;) {
    if (pos_ >= buf_.size()) {
      if (eof_ || !fill()) {
        if (error_) return Result::kError;
        // Nothing was read since the last LF, or the file is empty: no line is left.
        if (!started) return Result::kEnd;
        break;  // a last line without an ending
      }
    }
    const char c = buf_[pos_++];
    started = true;
    if (c == '\n') break;
    // With 255 characters, CR and LF, the CR is the 256th and is dropped below; of 300 characters
    // 256 are kept here and 255 returned.
    if (line->size() <= kMaxLine) line->push_back(c);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (line->size() > kMaxLine) line->resize(kMaxLine);
  return Result::kLine;
}

IoError too_few_lines(int count, int needed) {
  return IoError(0, std::to_string(count) + (count == 1 ? " line, " : " lines, ") +
                        std::to_string(needed) + " needed");
}

bool TextReader::close() {
  if (file_ == nullptr) return true;
  const bool closed = file_->close();
  // The reason is taken from the file before reset destroys it.
  if (!closed) failure_ = FileFailure{path_, FileStep::kClose, file_->last_error()};
  file_.reset();
  return closed;
}

}  // namespace zobek
