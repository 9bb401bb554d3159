// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of one category's ads that stand in its file, read a batch at a
// time beside a forward walk of the file, so that a category of a million
// ads is never held whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utility/net/net_state.h"

namespace zobek {

// The rows in (record number, id) order, each batch after the last row of
// the one before: rows written meanwhile behind it move no batch.
class CategoryBatches {
 public:
  CategoryBatches(NetState& state, int category, int64_t most)
      : state_(state), category_(category), most_(most) {}

  // The next batch into *rows, empty at the end; false: the database failed.
  bool next(std::vector<AdRow>* rows);

 private:
  NetState& state_;
  const int category_;
  const int64_t most_;
  int64_t after_no_ = 0;
  std::string after_id_;
};

// The row that stands at each record, as the file is walked forward.
class CategoryRows {
 public:
  CategoryRows(NetState& state, int category, int64_t batch = 1024)
      : batches_(state, category, batch) {}

  // The row that stands at record n, or nullptr when none does; n never
  // goes down from one call to the next. When two rows claim one record
  // the first by id is the one. False: the database failed.
  bool at(int64_t n, AdRow** row);

 private:
  bool fill();

  CategoryBatches batches_;
  std::vector<AdRow> rows_;
  size_t next_ = 0;
  bool started_ = false;
  bool done_ = false;
};

}  // namespace zobek
