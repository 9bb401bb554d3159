// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/category_rows.h"

namespace zobek {

bool CategoryBatches::next(std::vector<AdRow>* rows) {
  if (!state_.ads_in_category_after(category_, after_no_, after_id_, most_, rows)) return false;
  if (!rows->empty()) {
    after_no_ = rows->back().record_no;
    after_id_ = rows->back().net_id;
  }
  return true;
}

bool CategoryRows::fill() {
  // Rows written behind the walk (new ads at the records passed) come back
  // in a later batch too and are passed over.
  started_ = true;
  next_ = 0;
  if (!batches_.next(&rows_)) return false;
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
