#include "utility/web/category_pages.h"

#include <algorithm>
#include <vector>

#include "shared/record_file.h"
#include "shared/records.h"
#include "shared/text_field.h"
#include "utility/common/record_rules.h"

namespace zobek {
namespace {

// Records read in one call: 240 KB, long enough that the reading costs
// what `cat` costs.
constexpr int64_t kRunRecords = 512;

// Collects one page's articles and writes the page once the next live ad
// shows that another page follows, or the file ends.
class PageSink {
 public:
  PageSink(const SiteSettings& settings, const CategoryView& category, SiteFolder& site)
      : settings_(settings), category_(category), site_(site) {}

  // Starts the article of the next live ad: its page and anchor.
  bool next(int* page, int* anchor, std::string* error) {
    if (on_page_ == kAdsPerPage) {
      if (!flush(true, error)) return false;
      ++page_;
      on_page_ = 0;
    }
    ++on_page_;
    ++ads_;
    *page = page_;
    *anchor = static_cast<int>(ads_);
    return true;
  }
  std::string* articles() { return &articles_; }
  bool finish(std::string* error) { return flush(false, error); }
  int pages() const { return page_; }
  int64_t ads() const { return ads_; }

 private:
  bool flush(bool older, std::string* error) {
    const std::string page = category_page(settings_, category_, page_, older, articles_);
    articles_.clear();
    return site_.write_file(category_page_file(category_.number, page_), page, error);
  }

  const SiteSettings& settings_;
  const CategoryView& category_;
  SiteFolder& site_;
  std::string articles_;
  int page_ = 1;
  int on_page_ = 0;
  int64_t ads_ = 0;
};

}  // namespace

bool export_category(const DoorDir& dir, const CategoryView& category, const DayLimit& expiry_days,
                     const CivilDate& today, const SiteSettings& settings, SiteFolder& site,
                     FeedPicker& picker, CategoryExport* result, std::string* error) {
  result->summary = CategorySummary{category, 0, ""};
  picker.start_category(category.number);
  PageSink sink(settings, category, site);
  const std::string name = ad_file_name(category.number);

  // The door takes a missing or read-only ad file for an empty category.
  if (dir.exists(name) && !dir.read_only(name)) {
    RecordFile file;
    if (!file.open(dir, name, kAdRecordSize, RecordFile::Mode::kRead)) {
      *error = dir.path_of(name) + " cannot be opened";
      return false;
    }
    const int64_t records = file.count();
    if (records < 0) {
      *error = dir.path_of(name) + " cannot be read";
      return false;
    }
    RecordRule rule(kAdLayout, expiry_days, today);
    std::vector<uint8_t> run(static_cast<size_t>(kRunRecords) * kAdRecordSize);
    for (int64_t end = records; end > 0;) {
      const int64_t first = std::max<int64_t>(0, end - kRunRecords);
      const int64_t got = file.read_run(first, end - first, run.data());
      if (got < 0) {
        *error = dir.path_of(name) + " cannot be read";
        return false;
      }
      for (int64_t r = first + got - 1; r >= first; --r) {
        const uint8_t* bytes = run.data() + static_cast<size_t>(r - first) * kAdRecordSize;
        if (!rule.live(bytes)) continue;
        const AdRecord ad = decode_ad(bytes);
        int page = 0, anchor = 0;
        if (!sink.next(&page, &anchor, error)) return false;
        append_ad_article(sink.articles(), ad, anchor, settings);
        picker.offer(ad, r, page, anchor);
        if (ad.date > result->summary.newest_date) result->summary.newest_date = ad.date;
      }
      end = first;
    }
    file.close();
  }
  if (!sink.finish(error)) return false;
  result->summary.live_ads = sink.ads();
  result->pages = sink.pages();
  return true;
}

}  // namespace zobek
