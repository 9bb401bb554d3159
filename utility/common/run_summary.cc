// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/run_summary.h"

#include <algorithm>

#include "shared/log_line.h"

namespace zobek {

void RunSummary::event(std::string_view text) {
  log_.event(text);
  if (lines_ < kKeptLines) {
    append_log_line(text_, clock_.wall_time(), "zobekutl", "", text);
  } else {
    Event& e = tail_[static_cast<size_t>(lines_ - kKeptLines) % kTailLines];
    e.time = clock_.wall_time();
    e.text.assign(text);
  }
  ++lines_;
}

std::string RunSummary::text() const {
  if (lines_ <= kKeptLines) return text_;
  const int64_t past = lines_ - kKeptLines;
  const int64_t tail = std::min<int64_t>(past, static_cast<int64_t>(kTailLines));
  const int64_t skipped = past - tail;
  std::string out = text_;
  if (skipped > 0) {
    out += "... " + std::to_string(skipped) + (skipped == 1 ? " more line" : " more lines") +
           " in the log\n";
  }
  for (int64_t i = past - tail; i < past; ++i) {
    const Event& e = tail_[static_cast<size_t>(i) % kTailLines];
    append_log_line(out, e.time, "zobekutl", "", e.text);
  }
  return out;
}

}  // namespace zobek
