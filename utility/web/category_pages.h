// The pages of one category: its ad file read from the end in runs of
// records, the live ads put on pages of kAdsPerPage newest first, each page
// written as soon as it is full, and every live ad offered to the feed. One
// page is held at a time, never the category.
//
// Live are the ads that the next compaction keeps and the door shows: not
// marked deleted and, where the category has a day limit, not older than
// it. Doors may append or rewrite ads meanwhile (the export holds the
// session lock shared, as they do): what was in the file when the reading
// started is what the pages show.
#pragma once

#include <string>

#include "platform/wall_time.h"
#include "shared/door_dir.h"
#include "shared/day_limit.h"
#include "utility/web/feed_picker.h"
#include "utility/web/pages.h"
#include "utility/web/site_folder.h"

namespace zobek {

struct CategoryExport {
  CategorySummary summary;
  int pages = 0;
};

// Only the ads the live rule keeps (record_rules.h) are shown. False with
// *error naming the file that failed.
bool export_category(const DoorDir& dir, const CategoryView& category, const DayLimit& expiry_days,
                     const CivilDate& today, const SiteSettings& settings, SiteFolder& site,
                     FeedPicker& picker, CategoryExport* result, std::string* error);

}  // namespace zobek
