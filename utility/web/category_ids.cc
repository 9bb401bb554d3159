// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/category_ids.h"

#include <algorithm>

#include "shared/text_field.h"
#include "utility/common/forward_records.h"
#include "utility/web/ad_id.h"

namespace zobek {
namespace {

// Records read in one call: 60 KB, few calls beside the pages' writing.
constexpr int64_t kRunRecords = 128;
// Entries read back in one call.
constexpr int64_t kRunEntries = 256;

// The seller and the date of a stored ad, hashed: what tells apart the
// ads whose places are counted together on a first export.
uint64_t seller_day(const uint8_t* record) {
  uint64_t h = 0xcbf29ce484222325ULL;
  const auto add = [&h](std::string_view text) {
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
    h = (h ^ 0xff) * 0x100000001b3ULL;
  };
  add(text_field_view(record + kAdSellerOffset, kAdSellerWidth));
  add(text_field_view(record + kAdDateOffset, kAdDateWidth));
  return h;
}

// Each seller-and-day's live ads, counted from the oldest: the count so far
// is the ad's place among them (ad_page_id's ordinal). 12 bytes a live ad,
// and only on a first export.
class Places {
 public:
  // Room for every record at once: a list grown step by step would be held
  // twice over for a moment.
  explicit Places(int64_t records) { keys_.reserve(static_cast<size_t>(records)); }
  void count(uint64_t key) { keys_.push_back(key); }
  void done_counting() {
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    taken_.assign(keys_.size(), 0);
  }
  int take(uint64_t key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (at == keys_.end() || *at != key) return 1;  // an ad changed meanwhile
    return static_cast<int>(++taken_[static_cast<size_t>(at - keys_.begin())]);
  }

 private:
  std::vector<uint64_t> keys_;
  std::vector<uint32_t> taken_;
};

PageIdEntry entry_of(const std::string& id, int64_t record_no, const uint8_t* bytes, bool shown) {
  PageIdEntry e;
  e.id = id;
  e.record_no = record_no;
  e.shown = shown;
  e.seller = std::string(text_field_view(bytes + kAdSellerOffset, kAdSellerWidth));
  e.date = std::string(text_field_view(bytes + kAdDateOffset, kAdDateWidth));
  e.signature = ad_signature(bytes);
  return e;
}

bool ids_from_fields(RecordFile& file, int64_t records, RecordRule& rule, int category,
                     const IdSource& source, PageIdWriter& ids, int64_t* shown,
                     FileFailure* failure) {
  Places places(records);
  {
    ForwardRecords counting(file, records, kRunRecords);
    for (int64_t n = 0; n < records; ++n) {
      const uint8_t* bytes = counting.at(n, failure);
      if (bytes == nullptr) return false;
      if (rule.live(bytes)) places.count(seller_day(bytes));
    }
  }
  places.done_counting();
  ForwardRecords reading(file, records, kRunRecords);
  for (int64_t n = 0; n < records; ++n) {
    const uint8_t* bytes = reading.at(n, failure);
    if (bytes == nullptr) return false;
    if (!rule.live(bytes)) continue;
    const std::string id =
        ad_page_id(source.board_name, category,
                   std::string(text_field_view(bytes + kAdSellerOffset, kAdSellerWidth)),
                   std::string(text_field_view(bytes + kAdDateOffset, kAdDateWidth)),
                   places.take(seller_day(bytes)));
    if (!ids.add(entry_of(id, n, bytes, true), failure)) return false;
    ++*shown;
  }
  return true;
}

}  // namespace

bool give_category_ids(const DoorDir& dir, const std::string& name, RecordFile& file,
                       int64_t records, RecordRule& rule, int category, const IdSource& source,
                       PageIdWriter& ids, int64_t* shown, FileFailure* failure) {
  *shown = 0;
  if (records == 0) return true;
  if (source.known == nullptr) {
    return ids_from_fields(file, records, rule, category, source, ids, shown, failure);
  }
  ForwardRecords reading(file, records, kRunRecords);
  int64_t next = 0;  // the first record not yet claimed or passed
  // Records [next, until) that no known ad claimed: new ads, when live.
  const auto new_ads_until = [&](int64_t until) {
    for (; next < until; ++next) {
      const uint8_t* bytes = reading.at(next, failure);
      if (bytes == nullptr) return false;
      if (!rule.live(bytes)) continue;
      const std::string id = new_ad_page_id(source.board_name, category, next, source.export_stamp);
      if (!ids.add(entry_of(id, next, bytes, true), failure)) return false;
      ++*shown;
    }
    return true;
  };
  if (source.known->entries(category) > 0) {
    bool failed_here = false;
    const PlaceOfAd place = [&](const KnownAd& ad, int64_t now, const uint8_t* record) {
      // An ad found only among records added since the export began, or
      // out of order, is taken for gone: the order of the entries holds.
      if (now < next || now >= records || record == nullptr) return true;
      if (!new_ads_until(now)) {
        failed_here = true;
        return false;
      }
      const bool live = rule.live(record);
      if (!ids.add(entry_of(ad.tag, now, record, live), failure)) {
        failed_here = true;
        return false;
      }
      if (live) ++*shown;
      next = now + 1;
      return true;
    };
    FileFailure aligning;
    if (!align_known_ads(dir, name, source.known->batches(category), place, &aligning)) {
      if (!failed_here) fail(failure, aligning);
      return false;
    }
  }
  return new_ads_until(records);
}

bool IdsNewestFirst::at(int64_t r, const PageIdEntry** entry, FileFailure* failure) {
  *entry = nullptr;
  for (;;) {
    if (in_run_ == 0) {
      if (left_ == 0) return true;
      const int64_t n = std::min(kRunEntries, left_);
      left_ -= n;
      if (!ids_.read_back(left_, n, &run_, failure)) return false;
      in_run_ = run_.size();
    }
    const PageIdEntry& last = run_[in_run_ - 1];
    if (last.record_no > r) {
      --in_run_;
      continue;
    }
    if (last.record_no == r && last.shown) *entry = &last;
    return true;
  }
}

}  // namespace zobek
