// SPDX-License-Identifier: GPL-2.0-or-later
// The choice of the board feed's entries: the newest kFeedEntries live ads
// of the whole board, picked while the export reads each category newest
// first, so that no more than those few ads are ever held. Newest means the
// latest date; on one date the lower category number, then the later place
// in the ad file (the door appends, so the later ad was placed later).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/records.h"

namespace zobek {

inline constexpr size_t kFeedEntries = 50;

struct FeedEntry {
  AdRecord ad;
  int category = 0;
  int64_t record = 0;  // in the ad file as read now
  std::string id;      // the ad's id (ad_id.h), which names its page
};

class FeedPicker {
 public:
  explicit FeedPicker(size_t capacity = kFeedEntries) : capacity_(capacity) {}

  // The live ads of category c follow, newest first (falling record
  // numbers); the categories come in rising order.
  void start_category(int category) { category_ = category; }
  void offer(const AdRecord& ad, int64_t record, const std::string& id);

  // What was picked, newest first.
  std::vector<FeedEntry> newest_first() const;

 private:
  size_t worst() const;
  size_t capacity_;
  int category_ = 0;
  std::vector<FeedEntry> entries_;
};

}  // namespace zobek
