#include "shared/file_event_log.h"

#include "shared/log_line.h"
#include "shared/sysop_text.h"

namespace zobek {

FileEventLog::FileEventLog(Platform& platform, FileSystem& fs, std::string path,
                           std::string program)
    : platform_(platform), fs_(fs), path_(std::move(path)), program_(std::move(program)) {}

void FileEventLog::event(std::string_view text) {
  const std::string line = log_line(platform_.clock().wall_time(), program_, caller_, text);
  if (!buffer_.empty() && buffer_.size() + line.size() > buffer_bytes_) flush();
  buffer_ += line;
  if (buffer_.size() >= buffer_bytes_) flush();
}

void FileEventLog::flush() {
  if (buffer_.empty()) return;
  const std::string line = std::move(buffer_);
  buffer_.clear();
  std::string reason;
  if (file_ != nullptr && !file_->still_at(path_)) file_.reset();  // rotated
  if (file_ == nullptr) file_ = fs_.open_append(path_, &reason);
  bool written = false;
  if (file_ != nullptr) {
    written = file_->append(line, &reason);
    if (!written) file_.reset();
  } else if (reason.empty()) {
    written = fs_.append(path_, line, &reason);  // a file system that keeps no file open
  }
  if (written || failed_) return;
  failed_ = true;
  platform_.diagnostic(printable_text(program_) + ": the log " + printable_text(path_) +
                       " cannot be written (" + printable_text(reason) +
                       "); the work goes on without it");
}

}  // namespace zobek
