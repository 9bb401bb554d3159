// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/feed_picker.h"

#include <algorithm>

namespace zobek {
namespace {

bool newer(const FeedEntry& a, const FeedEntry& b) {
  if (a.ad.date != b.ad.date) return a.ad.date > b.ad.date;
  if (a.category != b.category) return a.category < b.category;
  return a.record > b.record;
}

}  // namespace

// Needs at least one entry; offer calls it only when the list is full and the capacity is not
// zero.
size_t FeedPicker::worst() const {
  size_t w = 0;
  for (size_t i = 1; i < entries_.size(); ++i) {
    if (newer(entries_[w], entries_[i])) w = i;
  }
  return w;
}

void FeedPicker::offer(const AdRecord& ad, int64_t record, const std::string& id) {
  if (capacity_ == 0) return;
  FeedEntry candidate;
  candidate.category = category_;
  candidate.record = record;
  if (entries_.size() == capacity_) {
    // Most ads lose to all held ones at once; compare before copying.
    const size_t w = worst();
    candidate.ad.date = ad.date;
    if (!newer(candidate, entries_[w])) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(w));
  }
  candidate.ad = ad;
  candidate.id = id;
  entries_.push_back(std::move(candidate));
}

std::vector<FeedEntry> FeedPicker::newest_first() const {
  std::vector<FeedEntry> sorted = entries_;
  std::sort(sorted.begin(), sorted.end(), newer);
  return sorted;
}

}  // namespace zobek
