#include "door/ads/caller_news.h"

#include <algorithm>

#include "door/ads/ad_filter.h"
#include "shared/record_age.h"
#include "shared/record_file.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

constexpr int64_t kRunRecords = 256;

// The searches that cover one category, with their filters.
struct Watch {
  size_t search;  // index into the caller's searches
  AdFilter filter;
};

DoorError failed(int category, const FileFailure& why, int16_t* error_category,
                 FileFailure* failure) {
  *error_category = static_cast<int16_t>(category);
  fail(failure, why);
  return DoorError::kAdFile;
}

}  // namespace

bool CallerNews::worth_telling() const {
  return !due.empty() || std::any_of(new_ads.begin(), new_ads.end(), [](int64_t n) { return n > 0; });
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
  for (int c = 1; c <= kCategoryCount; ++c) {
    std::vector<Watch> watches;
    // A walk over all categories passes over those without a name, as the
    // list of a view does.
    for (size_t i = 0; i < caller.searches.size(); ++i) {
      const SavedSearch& search = caller.searches[i];
      const bool covers = search.category == c || (search.category == 0 && !categories[c].name.empty());
      if (covers) watches.push_back({i, AdFilter("", new_since(search, caller.last_visit), search.keyword)});
    }
    const int limit = categories[c].expiry_days;
    if (watches.empty() && limit <= 0) continue;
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
      for (Watch& w : watches) {
        int64_t& found = news->new_ads[w.search];
        for (size_t i = w.filter.first_passing(run.data(), count); i < count;
             i = i + 1 + w.filter.first_passing(run.data() + (i + 1) * kAdRecordSize, count - i - 1)) {
          ++found;
        }
      }
      if (limit > 0) {
        for (size_t i = 0; i < count; ++i) {
          const uint8_t* r = run.data() + i * kAdRecordSize;
          if (r[kAdDeletedOffset] != 0 ||
              !same_caller(text_field_view(r + kAdSellerOffset, kAdSellerWidth), caller_name)) {
            continue;
          }
          const int64_t left = days_left(text_field_view(r + kAdDateOffset, kAdDateWidth), limit, today);
          if (left > kDueWithinDays) continue;
          DueAd due;
          due.ad = decode_ad(r);
          due.ad.category = static_cast<int16_t>(c);
          due.ad.record_no = static_cast<int32_t>(first + static_cast<int64_t>(i));
          due.days_left = left;
          news->due.push_back(std::move(due));
        }
      }
      first += got;
    }
    if (!file.close()) return failed(c, file.failure(), error_category, failure);
  }
  return DoorError::kNone;
}

}  // namespace zobek
