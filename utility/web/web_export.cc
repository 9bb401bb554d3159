// SPDX-License-Identifier: GPL-2.0-or-later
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
#include "utility/web/page_id_store.h"
#include "utility/web/pages.h"
#include "utility/web/search_script.h"
#include "utility/web/site_folder.h"
#include "utility/web/site_style.h"
#include "utility/web/sitemap.h"

namespace zobek {
namespace {

// Every failure goes to the sysop's screen (or cron's mail) and the log.
int failed(Platform& platform, EventLog& log, int status, const std::string& message) {
  platform.diagnostic("zobekutl --web: " + message);
  log.event("web export failed: " + message);
  return status;
}

// What no other export shares: its number in the file of ids, its moment
// and its process.
std::string export_stamp(uint64_t number, const WallTime& t, int64_t process) {
  return std::to_string(number) + " " + std::to_string(t.date.year) + "-" +
         std::to_string(t.date.month) + "-" + std::to_string(t.date.day) + " " +
         std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second) +
         "." + std::to_string(t.millisecond) + " " + std::to_string(t.utc_offset_minutes) + " " +
         std::to_string(process);
}

// Sums for the closing log line. `pages` counts category pages alone; the index is added when the
// line is written.
struct Totals {
  int64_t ads = 0;
  int64_t pages = 0;
};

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
  settings.board_web_url = options.board_web_url;
  settings.base_url = options.base_url;
  while (!settings.base_url.empty() && settings.base_url.back() == '/') settings.base_url.pop_back();
  if (!options.lang.empty()) settings.lang = options.lang;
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

  // A page per live ad under ad/.
  site.expect_files(kAdFolder);

  // The page ids of the export before, beside the site under its lock.
  PageIdFile known(dir.fs(), site.target() + kPageIdsSuffix);
  std::string damage;
  FileFailure id_failure;
  IdSource id_source;
  id_source.board_name = settings.board_name;
  switch (known.open(board_mark(settings.board_name), &damage, &id_failure)) {
    case PageIdFile::Open::kReady:
      id_source.known = &known;
      break;
    case PageIdFile::Open::kMissing:
      break;
    case PageIdFile::Open::kDamaged:
      damage = known.path() + " cannot be used, as " + damage +
               ": the ads' pages were named as on a first export, so links to ads placed " +
               "since then may have changed";
      platform.diagnostic("zobekutl --web: " + damage);
      log.event("web export: " + damage);
      break;
    case PageIdFile::Open::kFailed:
      site.abandon();
      return failed(platform, log, kUtilityFileError,
                    id_failure.text() + "; the last site was left as it was");
  }
  const uint64_t export_number = id_source.known == nullptr ? 1 : known.export_number() + 1;
  id_source.export_stamp = export_stamp(export_number, platform.clock().wall_time(),
                                        dir.fs().process_id());
  PageIdWriter ids(dir.fs(), known.path());
  if (!ids.begin(board_mark(settings.board_name), export_number, &id_failure)) {
    site.abandon();
    return failed(platform, log, kUtilityFileError,
                  id_failure.text() + "; the last site was left as it was");
  }

  FeedPicker picker;
  Sitemap sitemap(settings, site);
  SearchIndex search(site, settings.date_format);
  CategoryTargets targets{site, sitemap, picker, search, ids, id_source};
  Totals totals;
  std::vector<CategorySummary> summaries;
  const auto give_up = [&](const std::string& why) {
    site.abandon();
    return failed(platform, log, kUtilityFileError, why + "; the last site was left as it was");
  };
  if (!site.make_subfolder(kAdFolder, &error) || !site.make_subfolder(kSearchFolder, &error) ||
      !sitemap.add(kIndexFile, &error)) {
    return give_up(error);
  }
  for (const CategoryView& view : shown) {
    CategoryExport result;
    if (!export_category(dir, view, categories[static_cast<size_t>(view.number)].expiry_days, today,
                         settings, targets, &result, &error)) {
      return give_up(error);
    }
    totals.ads += result.summary.live_ads;
    totals.pages += result.pages;
    summaries.push_back(result.summary);
  }
  const std::vector<FeedEntry> entries = picker.newest_first();
  if (!site.write_file(kFeedFile, atom_feed(settings, board_feed_head(settings), shown, entries),
                       &error) ||
      !site.write_file(kIndexFile, index_page(settings, summaries), &error) ||
      !site.write_file(kNotFoundFile, not_found_page(settings), &error) ||
      !site.write_file(kStyleFile, site_style(), &error) ||
      !site.write_file(kSearchScriptFile, search_script(), &error) || !search.finish(&error) ||
      !sitemap.finish(&error)) {
    return give_up(error);
  }
  // The ids first: a site whose ids were lost could give its new ads
  // other ids next time, while ids kept for a site that did not get in
  // place were never shown.
  if (!ids.commit(&id_failure)) return give_up(id_failure.text());
  std::string warning;
  if (!site.commit(&error, &warning)) return give_up(error);
  if (!warning.empty()) {
    platform.diagnostic("zobekutl --web: " + warning);
    log.event("web export: " + warning);
  }
  const int64_t took_ms = platform.clock().now_ms() - started_ms;
  log.event("web export to " + site.target() + " done: " + std::to_string(totals.ads) + " ads on " +
            std::to_string(totals.pages + 1) + " pages, " + std::to_string(entries.size()) +
            " in the feed, " + std::to_string(site.written()) + " files written, " +
            std::to_string(site.unchanged()) + " unchanged, " + std::to_string(took_ms) + " ms");
  return damage.empty() ? kUtilityDone : kUtilityNotice;
}

}  // namespace zobek
