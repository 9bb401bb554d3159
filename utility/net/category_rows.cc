// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/category_rows.h"

namespace zobek {

bool CategoryRows::fill() {
  // The batch after the last row read; rows written meanwhile behind the
  // walk (new ads at the records passed) come back too and are passed over.
  int64_t after = 0;
  std::string after_id;
  if (started_ && !rows_.empty()) {
    after = rows_.back().record_no;
    after_id = rows_.back().net_id;
  }
  started_ = true;
  next_ = 0;
  if (!state_.ads_in_category_after(category_, after, after_id, batch_, &rows_)) return false;
  done_ = rows_.empty();
  return true;
}

bool CategoryRows::at(int64_t n, AdRow** row) {
  *row = nullptr;
  for (;;) {
    if (!started_ || (next_ == rows_.size() && !done_)) {
      if (!fill()) return false;
    }
    if (next_ == rows_.size()) return true;  // no rows left
    AdRow& r = rows_[next_];
    if (r.record_no < n) {
      ++next_;
      continue;
    }
    if (r.record_no == n) *row = &r;
    return true;
  }
}

}  // namespace zobek
