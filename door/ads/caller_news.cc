// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/caller_news.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "door/ads/ad_filter.h"
#include "shared/record_age.h"
#include "shared/record_file.h"
#include "shared/text.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

constexpr int64_t kRunRecords = 256;

// The searches that cover one category, with their filters.
struct Watch {
  size_t search;  // index into the caller's searches
  AdFilter filter;
};

// Eight bytes as one number that orders as the bytes do.
uint64_t date_key(const uint8_t* bytes) {
  uint64_t key = 0;
  std::memcpy(&key, bytes, sizeof key);
  if constexpr (std::endian::native == std::endian::little) key = __builtin_bswap64(key);
  return key;
}
static_assert(kAdDateWidth == sizeof(uint64_t));

// Whether the ad may be dated on or after the date of since_key: its eight
// date bytes as they stand, whatever the length byte says, which lets
// through every ad whose date text is not before it (and a few with a
// damaged date, which the filter then tests whole).
bool is_new(const uint8_t* ad, uint64_t since_key) {
  return date_key(ad + kAdDateOffset + 1) >= since_key;
}

// The caller's name for the quick look at each seller: its first eight
// bytes (a..z made A..Z) and the mask of those it has.
struct NameHead {
  uint64_t bytes = 0;
  uint64_t mask = 0;
};

NameHead head_of(std::string_view upper_name) {
  NameHead head;
  std::array<uint8_t, 8> b{}, m{};
  for (size_t i = 0; i < b.size() && i < upper_name.size(); ++i) {
    b[i] = static_cast<uint8_t>(upper_name[i]);
    m[i] = 0xFF;
  }
  std::memcpy(&head.bytes, b.data(), 8);
  std::memcpy(&head.mask, m.data(), 8);
  return head;
}

// Whether the first eight bytes of the stored seller differ from the
// caller's for sure: all of them below 128 (a CP437 letter is left to the
// full look), a..z made A..Z eight at a time.
bool head_differs(const uint8_t* seller, const NameHead& head) {
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  uint64_t x = 0;
  std::memcpy(&x, seller, 8);
  if ((x & kHigh) != 0 || (head.bytes & kHigh) != 0) return false;
  // High bit of each byte: at least 'a', and above 'z'.
  const uint64_t from_a = (x + 0x1F1F1F1F1F1F1F1FULL) & kHigh;
  const uint64_t past_z = (x + 0x0505050505050505ULL) & kHigh;
  x -= (from_a & ~past_z) >> 2;
  return ((x ^ head.bytes) & head.mask) != 0;
}

// Whether the ad's seller may be the caller: the stored name starts with
// his (upper_name: a..z made A..Z, at most the field's width), the case of
// a..z aside, and does not go on with more letters, or it starts with a
// blank, or a CP437 letter comes before they differ (whose case same_caller
// folds too); same_caller decides.
bool may_be_mine(const uint8_t* ad, std::string_view upper_name, const NameHead& head) {
  const uint8_t* seller = ad + kAdSellerOffset + 1;
  if (seller[0] <= ' ' || upper_name.empty() || upper_name[0] <= ' ') return true;
  if (head_differs(seller, head)) return false;
  for (size_t i = 0; i < upper_name.size(); ++i) {
    const uint8_t c = seller[i];
    const uint8_t mine = static_cast<uint8_t>(upper_name[i]);
    if (c >= 128 || mine >= 128) return true;
    const uint8_t upper = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
    if (upper != mine) return false;
  }
  // A longer name stored whole is another caller's.
  const size_t stored = std::min<size_t>(ad[kAdSellerOffset], kAdSellerWidth);
  return stored <= upper_name.size() || seller[upper_name.size()] <= ' ';
}

// Adds the records of the run that pass the filter to *found.
void count_passing(const AdFilter& filter, const uint8_t* records, size_t count, int64_t* found) {
  for (size_t i = filter.first_passing(records, count); i < count;
       i = i + 1 + filter.first_passing(records + (i + 1) * kAdRecordSize, count - i - 1)) {
    ++*found;
  }
}

DoorError failed(int category, const FileFailure& why, int16_t* error_category,
                 FileFailure* failure) {
  *error_category = static_cast<int16_t>(category);
  fail(failure, why);
  return DoorError::kAdFile;
}

}  // namespace

bool CallerNews::worth_telling() const {
  return !due.empty() ||
         std::any_of(new_ads.begin(), new_ads.end(), [](int64_t n) { return n > 0; });
}

std::string new_since(const SavedSearch& search, const std::string& last_visit) {
  return std::max(search.since_date, last_visit);
}

int64_t days_left(std::string_view date, int limit, const CivilDate& today) {
  if (limit <= 0) return -1;
  const int64_t age = age_in_days(date, today);
  return past_day_limit(age, limit) ? 0 : limit - age + 1;
}

DoorError gather_news(const DoorDir& dir, const CategoryTable& categories,
                      std::string_view caller_name, const CallerRecord& caller,
                      const CivilDate& today, CallerNews* news, int16_t* error_category,
                      FileFailure* failure) {
  news->new_ads.assign(caller.searches.size(), 0);
  news->due.clear();
  std::vector<uint8_t> run(static_cast<size_t>(kRunRecords) * kAdRecordSize);
  std::string upper_name(caller_name.substr(0, kAdSellerWidth));
  upper_case(upper_name);
  const NameHead head = head_of(upper_name);
  for (int c = 1; c <= kCategoryCount; ++c) {
    std::vector<Watch> watches;
    // A walk over all categories passes over those without a name, as the
    // list of a view does.
    for (size_t i = 0; i < caller.searches.size(); ++i) {
      const SavedSearch& search = caller.searches[i];
      const bool covers =
          search.category == c || (search.category == 0 && !categories[c].name.empty());
      if (covers)
        watches.push_back({i, AdFilter("", new_since(search, caller.last_visit), search.keyword)});
    }
    const int limit = categories[c].expiry_days;
    if (watches.empty() && limit <= 0) continue;
    std::string earliest;
    for (size_t k = 0; k < watches.size(); ++k) {
      const std::string since = new_since(caller.searches[watches[k].search], caller.last_visit);
      if (k == 0 || since < earliest) earliest = since;
    }
    // Padded with zero bytes, the key orders below every date of its
    // prefix: a shorter date lets more through, never fewer.
    std::array<uint8_t, kAdDateWidth> since_bytes{};
    std::copy_n(earliest.begin(), std::min(earliest.size(), kAdDateWidth), since_bytes.begin());
    const uint64_t earliest_key = date_key(since_bytes.data());
    const std::string name = ad_file_name(c);
    // As a search finds it: a category without a usable file has no ads.
    if (!dir.file_exists(name)) continue;
    RecordFile file;
    if (!file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
      return failed(c, file.failure(), error_category, failure);
    }
    for (int64_t first = 0;;) {
      const int64_t got = file.read_run(first, kRunRecords, run.data());
      if (got < 0) return failed(c, file.failure(), error_category, failure);
      if (got == 0) break;
      const size_t count = static_cast<size_t>(got);
      // One look at each record: whether it may be new, and whether it is
      // the caller's and due. The searches then scan the part of the run
      // from its first record that may be new to its last: in a file in
      // date order, the new tail. The filters test each record's date
      // themselves.
      size_t from = count, to = 0;
      const bool any_watch = !watches.empty();
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = run.data() + i * kAdRecordSize;
        if (any_watch && is_new(r, earliest_key)) {
          if (from == count) from = i;
          to = i + 1;
        }
        if (limit <= 0 || r[kAdDeletedOffset] != 0 || !may_be_mine(r, upper_name, head) ||
            !same_caller(text_field_view(r + kAdSellerOffset, kAdSellerWidth), caller_name)) {
          continue;
        }
        const int64_t left =
            days_left(text_field_view(r + kAdDateOffset, kAdDateWidth), limit, today);
        if (left > kDueWithinDays) continue;
        DueAd due;
        due.ad = decode_ad(r);
        due.ad.category = static_cast<int16_t>(c);
        due.ad.record_no = static_cast<int32_t>(first + static_cast<int64_t>(i));
        due.days_left = left;
        news->due.push_back(std::move(due));
      }
      if (from < to) {
        for (Watch& w : watches) {
          count_passing(w.filter, run.data() + from * kAdRecordSize, to - from,
                        &news->new_ads[w.search]);
        }
      }
      first += got;
    }
    if (!file.close()) return failed(c, file.failure(), error_category, failure);
  }
  return DoorError::kNone;
}

}  // namespace zobek
