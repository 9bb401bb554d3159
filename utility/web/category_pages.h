// SPDX-License-Identifier: GPL-2.0-or-later
// The pages of one category: its ad file read from the end in runs of
// records, the live ads put on numbered pages of kAdsPerPage newest first,
// each page written as soon as it is full, each ad's own page written as it
// is read, the category's feed of its newest ads, and every live ad offered
// to the board's feed. One page is held at a time, never the category.
//
// An ad's page is named by its id, kept from export to export
// (category_ids.h): a first reading of the file, forward, gives each ad
// its id, so that the second, newest first, knows it when it reaches it.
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
#include "utility/web/category_ids.h"
#include "utility/web/feed_picker.h"
#include "utility/web/pages.h"
#include "utility/web/search_index.h"
#include "utility/web/site_folder.h"
#include "utility/web/sitemap.h"

namespace zobek {

struct CategoryExport {
  CategorySummary summary;
  int pages = 0;
};

// What one category's export writes to and tells.
struct CategoryTargets {
  SiteFolder& site;
  Sitemap& sitemap;
  FeedPicker& board_feed;
  SearchIndex& search;
  PageIdWriter& ids;  // this export's page ids, a category at a time
  const IdSource& id_source;
};

// Only the ads the live rule keeps (record_rules.h) are shown. False with
// *error naming the file that failed.
bool export_category(const DoorDir& dir, const CategoryView& category, const DayLimit& expiry_days,
                     const CivilDate& today, const SiteSettings& settings, CategoryTargets& targets,
                     CategoryExport* result, std::string* error);

}  // namespace zobek
