// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/run_summary.h"

#include "shared/log_line.h"

namespace zobek {

void RunSummary::event(std::string_view text) {
  log_.event(text);
  std::string line = log_line(clock_.wall_time(), "zobekutl", "", text);
  if (lines_++ < kKeptLines) {
    text_ += line;
  } else {
    tail_.push_back(std::move(line));
    if (tail_.size() > kTailLines) tail_.pop_front();
  }
}

std::string RunSummary::text() const {
  if (lines_ <= kKeptLines) return text_;
  const int64_t skipped = lines_ - kKeptLines - static_cast<int64_t>(tail_.size());
  std::string out = text_;
  if (skipped > 0) {
    out += "... " + std::to_string(skipped) + (skipped == 1 ? " more line" : " more lines") +
           " in the log\n";
  }
  for (const std::string& line : tail_) out += line;
  return out;
}

}  // namespace zobek
