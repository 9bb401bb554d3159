// The end-of-run summary for a sysop who is not watching: the events of a
// run, kept as they go to the log, for standard output at its end. From
// cron the sysop keeps it (">> summary.txt") or drops it (">/dev/null"),
// while the errors, which also go to standard error, are mailed either way.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "shared/event_log.h"

namespace zobek {

class RunSummary : public EventLog {
 public:
  // Every event goes on to log as well; clock stamps the lines.
  RunSummary(EventLog& log, Clock& clock) : log_(log), clock_(clock) {}

  void event(std::string_view text) override;

  // The events so far, each a whole line as the log has it.
  const std::string& text() const { return text_; }

 private:
  EventLog& log_;
  Clock& clock_;
  std::string text_;
};

}  // namespace zobek
