/*
 * Keeps the newest ads of all categories offered, up to a fixed capacity, in no particular order
 * until newest_first sorts a copy. One ordering, newer, decides both which entry is dropped and
 * how the result is sorted.
 */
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

void FeedPicker::offer(const AdRecord& ad, int64_t record, int page, int anchor) {
  // Ads arrive latest first, so each further one by the same seller, day and category was placed
  // earlier and moves the held ones up. This runs before any return because an ad that is not kept
  // still counts.
  for (FeedEntry& e : entries_) {
    if (e.category == category_ && e.ad.date == ad.date && e.ad.seller == ad.seller) ++e.ordinal;
  }
  if (capacity_ == 0) return;
  FeedEntry candidate;
  candidate.category = category_;
  candidate.record = record;
  if (entries_.size() == capacity_) {
    // Most ads lose to all held ones at once; compare before copying.
    const FeedEntry& w = entries_[worst()];
    candidate.ad.date = ad.date;
    if (!newer(candidate, w)) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(worst()));
  }
  candidate.ad = ad;
  candidate.page = page;
  candidate.anchor = anchor;
  entries_.push_back(std::move(candidate));
}

std::vector<FeedEntry> FeedPicker::newest_first() const {
  std::vector<FeedEntry> sorted = entries_;
  std::sort(sorted.begin(), sorted.end(), newer);
  return sorted;
}

}  // namespace zobek
