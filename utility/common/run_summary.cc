/*
 * Hands each event on to the log, then appends it, time-stamped, to the summary.
 */
#include "utility/common/run_summary.h"

#include "shared/log_line.h"

namespace zobek {

void RunSummary::event(std::string_view text) {
  log_.event(text);
  text_ += log_line(clock_.wall_time(), "zobekutl", "", text);
}

}  // namespace zobek
