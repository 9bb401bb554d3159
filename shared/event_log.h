// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's log: one line for each thing that happened (a session began
// or ended, an ad was placed, a file failed), for `tail -f` and cron mail.
// Both programs write it; the door's features and the utility's jobs see
// only this interface and hand it the event's own text, while the log adds
// the time, the program, the node and the caller.
#pragma once

#include <string_view>

namespace zobek {

class EventLog {
 public:
  virtual ~EventLog() = default;
  // Writes one event as one whole line. Never fails the caller: a log that
  // cannot be written says so once on standard error and the work goes on.
  virtual void event(std::string_view text) = 0;
  // Writes out what a log that gathers lines holds: a job calls it once
  // what the lines tell is committed, so that a kill loses none of them.
  virtual void flush() {}
};

// A log that keeps nothing: for --log none, and for runs that need no log.
class NullEventLog : public EventLog {
 public:
  void event(std::string_view) override {}
};

}  // namespace zobek
