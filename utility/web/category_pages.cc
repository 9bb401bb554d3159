// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/category_pages.h"

#include <algorithm>
#include <vector>

#include "shared/record_file.h"
#include "shared/records.h"
#include "shared/text_field.h"
#include "utility/common/record_rules.h"
#include "utility/web/ad_id.h"
#include "utility/web/feed.h"

namespace zobek {
namespace {

// Records read in one call: 240 KB, long enough that the reading costs
// what `cat` costs.
constexpr int64_t kRunRecords = 512;

// The seller and the date of a stored ad, hashed: what tells apart the
// ads whose places are counted together.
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

// Each seller-and-day's number of live ads in the file, counted down as the
// newest-first reading meets them: the count left is the ad's place.
class Places {
 public:
  void count(uint64_t key) { keys_.push_back(key); }
  void done_counting() {
    std::sort(keys_.begin(), keys_.end());
    std::vector<uint64_t> unique;
    for (size_t i = 0; i < keys_.size();) {
      size_t j = i;
      while (j < keys_.size() && keys_[j] == keys_[i]) ++j;
      unique.push_back(keys_[i]);
      left_.push_back(static_cast<uint32_t>(j - i));
      i = j;
    }
    keys_ = std::move(unique);
  }
  int take(uint64_t key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (at == keys_.end() || *at != key) return 1;  // an ad that came meanwhile
    uint32_t& left = left_[static_cast<size_t>(at - keys_.begin())];
    const int place = left == 0 ? 1 : static_cast<int>(left);
    if (left > 1) --left;
    return place;
  }
  size_t live() const {
    size_t n = 0;
    for (uint32_t c : left_) n += c;
    return n;
  }

 private:
  std::vector<uint64_t> keys_;
  std::vector<uint32_t> left_;
};

// Collects one page's articles and writes the page once it is full or the
// file ends.
class PageSink {
 public:
  PageSink(const SiteSettings& settings, const CategoryView& category, CategoryTargets& targets,
           int64_t ads)
      : settings_(settings), category_(category), targets_(targets) {
    spot_.ads = ads;
    spot_.pages = ads == 0 ? 1 : static_cast<int>((ads + kAdsPerPage - 1) / kAdsPerPage);
  }

  bool next(std::string* error) {
    if (on_page_ == kAdsPerPage) {
      if (!flush(error)) return false;
      ++spot_.page;
      on_page_ = 0;
    }
    ++on_page_;
    ++ads_;
    return true;
  }
  std::string* articles() { return &articles_; }
  bool finish(std::string* error) {
    // Ads that came while the file was read are on the last page.
    spot_.pages = std::max(spot_.pages, spot_.page);
    return flush(error);
  }
  int pages() const { return spot_.page; }
  int64_t ads() const { return ads_; }

 private:
  bool flush(std::string* error) {
    const std::string file = category_page_file(category_.number, spot_.page);
    const std::string page = category_page(settings_, category_, spot_, articles_);
    articles_.clear();
    return targets_.site.write_file(file, page, error) && targets_.sitemap.add(file, error);
  }

  const SiteSettings& settings_;
  const CategoryView& category_;
  CategoryTargets& targets_;
  PageSpot spot_;
  std::string articles_;
  int on_page_ = 0;
  int64_t ads_ = 0;
};

}  // namespace

bool export_category(const DoorDir& dir, const CategoryView& category, const DayLimit& expiry_days,
                     const CivilDate& today, const SiteSettings& settings, CategoryTargets& targets,
                     CategoryExport* result, std::string* error) {
  result->summary = CategorySummary{category, 0, ""};
  targets.board_feed.start_category(category.number);
  const std::string name = ad_file_name(category.number);
  std::vector<FeedEntry> newest;  // the category's feed

  // The door takes a missing or read-only ad file for an empty category.
  RecordFile file;
  int64_t records = 0;
  if (dir.exists(name) && !dir.read_only(name)) {
    if (!file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
      *error = file.failure().failed() ? file.failure().text() : dir.path_of(name) + ": open";
      return false;
    }
    records = file.count();
    if (records < 0) {
      *error = file.failure().failed() ? file.failure().text() : dir.path_of(name) + ": size";
      return false;
    }
  }
  std::vector<uint8_t> run(static_cast<size_t>(kRunRecords) * kAdRecordSize);
  const auto read_run = [&](int64_t first, int64_t n) {
    const int64_t got = file.read_run(first, n, run.data());
    if (got < 0) {
      *error =
          file.failure().failed() ? file.failure().text() : dir.path_of(name) + " cannot be read";
    }
    return got;
  };

  RecordRule rule(kAdLayout, expiry_days, today);
  Places places;
  for (int64_t first = 0; first < records; first += kRunRecords) {
    const int64_t got = read_run(first, std::min(kRunRecords, records - first));
    if (got < 0) return false;
    for (int64_t i = 0; i < got; ++i) {
      const uint8_t* bytes = run.data() + static_cast<size_t>(i) * kAdRecordSize;
      if (rule.live(bytes)) places.count(seller_day(bytes));
    }
  }
  places.done_counting();

  const auto live_ads = static_cast<int64_t>(places.live());
  PageSink sink(settings, category, targets, live_ads);
  targets.search.start_category(category);
  for (int64_t end = records; end > 0;) {
    const int64_t first = std::max<int64_t>(0, end - kRunRecords);
    const int64_t got = read_run(first, end - first);
    if (got < 0) return false;
    for (int64_t r = first + got - 1; r >= first; --r) {
      const uint8_t* bytes = run.data() + static_cast<size_t>(r - first) * kAdRecordSize;
      if (!rule.live(bytes)) continue;
      const AdRecord ad = decode_ad(bytes);
      const std::string id = ad_page_id(settings.board_name, category.number, ad.seller, ad.date,
                                        places.take(seller_day(bytes)));
      const std::string page_file = ad_page_file(id);
      if (!sink.next(error) ||
          !targets.site.write_file(page_file, ad_page(settings, category, ad, id), error) ||
          !targets.sitemap.add(page_file, error)) {
        return false;
      }
      // Counted from the oldest, so that new ads leave the others' places.
      const int64_t place = std::max<int64_t>(1, live_ads - sink.ads() + 1);
      if (!targets.search.add(ad, id, place, error)) return false;
      append_ad_article(sink.articles(), ad, id, settings);
      targets.board_feed.offer(ad, r, id);
      if (newest.size() < kFeedEntries) {
        FeedEntry entry;
        entry.ad = ad;
        entry.category = category.number;
        entry.record = r;
        entry.id = id;
        newest.push_back(std::move(entry));
      }
      if (ad.date > result->summary.newest_date) result->summary.newest_date = ad.date;
    }
    end = first;
  }
  file.close();
  if (!sink.finish(error) || !targets.search.end_category(error)) return false;
  if (!targets.site.write_file(
          category_feed_file(category.number),
          atom_feed(settings, category_feed_head(settings, category), {category}, newest), error)) {
    return false;
  }
  result->summary.live_ads = sink.ads();
  result->pages = sink.pages();
  return true;
}

}  // namespace zobek
