// SPDX-License-Identifier: GPL-2.0-or-later
// The end-of-run summary for a sysop who is not watching: the events of a
// run, kept as they go to the log, for standard output at its end. From
// cron the sysop keeps it (">> summary.txt") or drops it (">/dev/null"),
// while the errors, which also go to standard error, are mailed either way.
// A run of a million ads logs a million lines: the summary keeps the first
// kKeptLines of them and then only counts the rest, ending with the line
// that tells how many more the log has and the run's last kTailLines (its
// counts and its end), so that its memory stays flat.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shared/event_log.h"

namespace zobek {

class RunSummary : public EventLog {
 public:
  static constexpr int64_t kKeptLines = 200;
  static constexpr size_t kTailLines = 3;

  // Every event goes on to log as well; clock stamps the lines.
  RunSummary(EventLog& log, Clock& clock) : log_(log), clock_(clock) {}

  void event(std::string_view text) override;
  void flush() override { log_.flush(); }

  // The first events, each a whole line as the log has it, then how many
  // more there were, then the last ones.
  std::string text() const;

 private:
  EventLog& log_;
  Clock& clock_;
  std::string text_;
  int64_t lines_ = 0;
  // The latest events past the first kKeptLines, in a ring that keeps its
  // room: each is made a line only when the summary is asked for.
  struct Event {
    WallTime time;
    std::string text;
  };
  std::array<Event, kTailLines> tail_;
};

}  // namespace zobek
