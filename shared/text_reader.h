// SPDX-License-Identifier: GPL-2.0-or-later
// Line reading of the sysop's text files. Lines end with CR LF, and a bare
// LF ends a line too (sysops edit these files on Linux); a last line without
// an ending still counts. A line longer than 255 characters is cut there and
// the rest of it skipped. Blank lines count as lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

class TextReader {
 public:
  enum class Result { kLine, kEnd, kError };
  static constexpr size_t kMaxLine = 255;

  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens an existing file for reading; false when it cannot be opened.
  bool open(const DoorDir& dir, std::string_view name);
  Result read_line(std::string* line);
  bool close();

  // The path the last open reached, and what failed (open, read or close)
  // and why.
  const std::string& path() const { return path_; }
  const FileFailure& failure() const { return failure_; }

 private:
  bool fill();
  std::unique_ptr<File> file_;
  std::string path_;
  FileFailure failure_;
  int64_t offset_ = 0;  // of the next byte to fetch
  std::string buf_;
  size_t pos_ = 0;
  bool eof_ = false;
  bool error_ = false;
};

// The reason for a file that ends before the lines it must have: "2 lines,
// 3 needed".
IoError too_few_lines(int count, int needed);

}  // namespace zobek
