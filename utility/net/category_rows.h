// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of one category's ads that stand in its file, read a batch at a
// time beside a forward walk of the file, so that a category of a million
// ads is never held whole.
#pragma once

#include <cstdint>
#include <vector>

#include "utility/net/net_state.h"

namespace zobek {

class CategoryRows {
 public:
  CategoryRows(NetState& state, int category, int64_t batch = 1024)
      : state_(state), category_(category), batch_(batch) {}

  // The row that stands at record n, or nullptr when none does; n never
  // goes down from one call to the next. When two rows claim one record
  // the first by id is the one. False: the database failed.
  bool at(int64_t n, AdRow** row);

 private:
  bool fill();

  NetState& state_;
  const int category_;
  const int64_t batch_;
  std::vector<AdRow> rows_;
  size_t next_ = 0;
  bool started_ = false;
  bool done_ = false;
};

}  // namespace zobek
