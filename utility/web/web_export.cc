#include "utility/web/web_export.h"

#include <array>
#include <string>
#include <vector>

#include "shared/text.h"
#include "utility/common/exit_status.h"
#include "utility/common/input_files.h"
#include "utility/common/kit_dates.h"
#include "utility/common/reader_hold.h"
#include "utility/web/category_pages.h"
#include "utility/web/feed.h"
#include "utility/web/pages.h"
#include "utility/web/site_folder.h"
#include "utility/web/site_style.h"

namespace zobek {
namespace {

// Every failure goes to the sysop's screen (or cron's mail) and the log.
int failed(Platform& platform, EventLog& log, int status, const std::string& message) {
  platform.diagnostic("zobekutl --web: " + message);
  log.event("web export failed: " + message);
  return status;
}

struct Totals {
  int64_t ads = 0;
  int64_t pages = 0;
};

// Whether a file of the working copy is part of the new site: its fixed
// files and the pages written for each shown category (pages[n] of them).
bool belongs_to_site(const std::string& name, const std::array<int, kCategoryCount + 1>& pages) {
  if (name == kIndexFile || name == kFeedFile || name == kStyleFile) return true;
  // "category-NN.html" or "category-NN-P.html": the numbers, then the name
  // compared with the one the export gives them.
  constexpr std::string_view kHead = "category-";
  if (name.rfind(kHead, 0) != 0) return false;
  size_t at = kHead.size();
  const auto number = [&](int* out) {
    const size_t from = at;
    int64_t n = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && at - from < 6) {
      n = n * 10 + (name[at++] - '0');
    }
    *out = static_cast<int>(n);
    return at > from;
  };
  int category = 0, page = 1;
  if (!number(&category)) return false;
  if (at < name.size() && name[at] == '-') {
    ++at;
    if (!number(&page)) return false;
  }
  if (category < 1 || category > kCategoryCount || page < 1) return false;
  // Only the name the export itself gives that page.
  return page <= pages[static_cast<size_t>(category)] && name == category_page_file(category, page);
}

}  // namespace

int export_web(Platform& platform, const DoorDir& dir, const UtilityOptions& options,
               EventLog& log) {
  const int64_t started_ms = platform.clock().now_ms();
  log.event("web export to " + options.web_dir + " started");

  ReaderHold hold = hold_for_reading(platform, dir);
  if (hold.result != ReaderHoldResult::kHeld) {
    return failed(platform, log, hold.exit_status(), hold.message);
  }

  SiteSettings settings;
  settings.show_seller = options.show_seller;
  settings.show_phone = options.show_phone;
  settings.board_url = options.board_url;
  std::string date_error;
  if (!read_kit_date_format(dir, options.kit_config, &settings.date_format, &date_error)) {
    return failed(platform, log, kUtilityBadUsage, date_error);
  }
  if (read_board_name(dir, &settings.board_name) != UtilityError::kNone) {
    return failed(platform, log, kUtilityFileError,
                  dir.path_of(kConfigFile) + " is missing, cannot be read or has fewer than " +
                      "three lines");
  }
  CategoryList categories;
  if (read_category_file(dir, &categories) != UtilityError::kNone) {
    return failed(platform, log, kUtilityFileError,
                  dir.path_of(kCategoryFile) + " is missing or cannot be read");
  }
  settings.exported = platform.clock().wall_time();
  const CivilDate today = settings.exported.date;

  SiteFolder site(dir.fs(), options.web_dir);
  std::string error;
  switch (site.begin(&error)) {
    case SiteFolder::Start::kReady:
      break;
    case SiteFolder::Start::kBusy:
      return failed(platform, log, kUtilityBusy, error);
    case SiteFolder::Start::kFailed:
      return failed(platform, log, kUtilityFileError, error);
  }

  // Categories without a name are not offered, so not shown.
  std::vector<CategoryView> shown;
  for (int n = 1; n <= kCategoryCount; ++n) {
    const CategorySettings& c = categories[static_cast<size_t>(n)];
    if (!c.name.empty()) shown.push_back(CategoryView{n, c.name, c.colour});
  }

  FeedPicker picker;
  Totals totals;
  std::array<int, kCategoryCount + 1> pages{};
  std::vector<CategorySummary> summaries;
  for (const CategoryView& view : shown) {
    CategoryExport result;
    if (!export_category(dir, view, categories[static_cast<size_t>(view.number)].expiry_days, today,
                         settings, site, picker, &result, &error)) {
      site.abandon();
      return failed(platform, log, kUtilityFileError, error + "; the last site was left as it was");
    }
    totals.ads += result.summary.live_ads;
    totals.pages += result.pages;
    pages[static_cast<size_t>(view.number)] = result.pages;
    summaries.push_back(result.summary);
  }
  const std::vector<FeedEntry> entries = picker.newest_first();
  if (!site.write_file(kFeedFile, atom_feed(settings, shown, entries), &error) ||
      !site.write_file(kIndexFile, index_page(settings, summaries), &error) ||
      !site.write_file(kStyleFile, site_style(), &error)) {
    site.abandon();
    return failed(platform, log, kUtilityFileError, error + "; the last site was left as it was");
  }
  std::string warning;
  const auto belongs = [&pages](const std::string& name) { return belongs_to_site(name, pages); };
  if (!site.commit(belongs, &error, &warning)) {
    site.abandon();
    return failed(platform, log, kUtilityFileError, error + "; the last site was left as it was");
  }
  if (!warning.empty()) {
    platform.diagnostic("zobekutl --web: " + warning);
    log.event("web export: " + warning);
  }
  const int64_t took_ms = platform.clock().now_ms() - started_ms;
  log.event("web export to " + site.target() + " done: " + std::to_string(totals.ads) + " ads on " +
            std::to_string(totals.pages + 1) + " pages, " + std::to_string(entries.size()) +
            " in the feed, " + std::to_string(took_ms) + " ms");
  return kUtilityDone;
}

}  // namespace zobek
