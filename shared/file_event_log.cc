// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/file_event_log.h"

#include "shared/log_line.h"
#include "shared/sysop_text.h"

namespace zobek {

FileEventLog::FileEventLog(Platform& platform, FileSystem& fs, std::string path,
                           std::string program)
    : platform_(platform), fs_(fs), path_(std::move(path)), program_(std::move(program)) {}

void FileEventLog::event(std::string_view text) {
  // The line is built straight into the buffer; lines gathered before it
  // that it would push past the limit are written first, without it.
  const size_t before = buffer_.size();
  append_log_line(buffer_, platform_.clock().wall_time(), program_, caller_, text);
  if (before > 0 && buffer_.size() > buffer_bytes_) write_out(before);
  if (buffer_.size() >= buffer_bytes_) write_out(buffer_.size());
}

void FileEventLog::flush() { write_out(buffer_.size()); }

void FileEventLog::write_out(size_t bytes) {
  if (bytes == 0) return;
  const std::string_view lines(buffer_.data(), bytes);
  std::string reason;
  if (file_ != nullptr && !file_->still_at(path_)) file_.reset();  // rotated
  if (file_ == nullptr) file_ = fs_.open_append(path_, &reason);
  bool written = false;
  if (file_ != nullptr) {
    written = file_->append(lines, &reason);
    if (!written) file_.reset();
  } else if (reason.empty()) {
    written = fs_.append(path_, lines, &reason);  // a file system that keeps no file open
  }
  buffer_.erase(0, bytes);  // kept, with its room, for the next lines
  if (written || failed_) return;
  failed_ = true;
  platform_.diagnostic(printable_text(program_) + ": the log " + printable_text(path_) +
                       " cannot be written (" + printable_text(reason) +
                       "); the work goes on without it");
}

}  // namespace zobek
