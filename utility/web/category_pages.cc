// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/category_pages.h"

#include <algorithm>
#include <vector>

#include "shared/record_file.h"
#include "shared/records.h"
#include "utility/common/record_rules.h"
#include "utility/web/category_ids.h"
#include "utility/web/feed.h"

namespace zobek {
namespace {

// Records read in one call: 240 KB, long enough that the reading costs
// what `cat` costs.
constexpr int64_t kRunRecords = 512;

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
  targets.ids.start_category(category.number);
  int64_t live_ads = 0;
  FileFailure failure;
  if (!give_category_ids(dir, name, file, records, rule, category.number, targets.id_source,
                         targets.ids, &live_ads, &failure) ||
      !targets.ids.flush(&failure)) {
    *error = failure.text();
    return false;
  }

  PageSink sink(settings, category, targets, live_ads);
  IdsNewestFirst ids(targets.ids);
  targets.search.start_category(category);
  for (int64_t end = records; end > 0;) {
    const int64_t first = std::max<int64_t>(0, end - kRunRecords);
    const int64_t got = read_run(first, end - first);
    if (got < 0) return false;
    for (int64_t r = first + got - 1; r >= first; --r) {
      const uint8_t* bytes = run.data() + static_cast<size_t>(r - first) * kAdRecordSize;
      // The ads the ids were given to are those shown, as they were then.
      const PageIdEntry* given = nullptr;
      if (!ids.at(r, &given, &failure)) {
        *error = failure.text();
        return false;
      }
      if (given == nullptr) continue;
      const AdRecord ad = decode_ad(bytes);
      const std::string id = given->id;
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
