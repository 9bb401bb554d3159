// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's log as a file: each event becomes one line (log_line.h)
// appended to the file in one write with O_APPEND (FileSystem::append), so
// the doors of every node and the utility can write it at once and no line
// is ever mixed with another. The file stays open from one event to the
// next (a run of a million ads writes a million lines); before each event
// the log looks whether its path still names the open file, and when
// logrotate has renamed it away ("create" mode, the default) the event
// starts the new file.
//
// A log that cannot be written never stops the work: the first failure is
// told once, on the platform's diagnostics (standard error, the BBS's log
// or cron's mail); every later event is still tried, so the log picks up
// again once the sysop mends it, but nothing more is said.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "shared/event_log.h"

namespace zobek {

// What the utility's log gathers before it writes: well within what one
// append keeps whole among other writers.
inline constexpr size_t kUtilityLogBuffer = 4096;

class FileEventLog : public EventLog {
 public:
  // path: the log file; program: how lines name the writer ("zobek",
  // "zobekutl"). The platform gives the time and takes the one note.
  FileEventLog(Platform& platform, FileSystem& fs, std::string path, std::string program);

  ~FileEventLog() override { flush(); }
  FileEventLog(FileEventLog&&) = default;

  void event(std::string_view text) override;
  void flush() override;

  // Lets the log gather up to `bytes` of whole lines and write them in one
  // append (still whole and unmixed among other writers' lines), for a job
  // that logs a line for each of a million ads: flush(), a full buffer and
  // the log's end write them out. 0 (the default, a door's): each line is
  // written at once.
  void set_buffer_bytes(size_t bytes) { buffer_bytes_ = bytes; }

  // What lines name the writer from now on ("zobek/3" once the node is
  // known).
  void set_program(std::string program) { program_ = std::move(program); }
  // The caller whose session it is; empty before he is known.
  void set_caller(std::string_view name) { caller_ = name; }

  const std::string& path() const { return path_; }
  // An append has failed (and the note been given).
  bool failed() const { return failed_; }

 private:
  Platform& platform_;
  FileSystem& fs_;
  std::string path_;
  std::string program_;
  std::string caller_;
  bool failed_ = false;
  std::unique_ptr<AppendFile> file_;  // null: not open (or the file system keeps none)
  size_t buffer_bytes_ = 0;
  std::string buffer_;  // whole lines not yet written

  // Writes the first `bytes` of the buffer (whole lines) and drops them.
  void write_out(size_t bytes);
};

}  // namespace zobek
