// The site's HTML: the index of the categories, the pages of a category
// (newest ad first, kAdsPerPage to a page, "newer" and "older" links) and
// the article of one ad. Pure functions from what the files hold to page
// bytes; the export decides which pages there are and writes them.
//
// Every page works without script and carries a Content-Security-Policy
// that allows none, and no resource but the site's own stylesheet. Texts
// from the door's files go through web_text.h and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wall_time.h"
#include "shared/date_format.h"
#include "shared/records.h"

namespace zobek {

inline constexpr int kAdsPerPage = 50;
inline constexpr const char* kIndexFile = "index.html";
inline constexpr const char* kFeedFile = "feed.xml";

// What every page needs to know of the export.
struct SiteSettings {
  std::string board_name;  // as ZOBEK.CNF holds it (CP437, colour codes)
  bool show_seller = false;
  bool show_phone = false;
  std::string board_url;  // "" for no "Answer this ad" links
  WallTime exported;
  DateFormat date_format = DateFormat::kMdy;  // the kit configuration's, for shown dates
};

// A named category, as CATEGORY.DAT holds it.
struct CategoryView {
  int number = 0;  // 1..20
  std::string name;
  std::string colour;
};

// "category-03.html" for page 1, "category-03-2.html" for page 2.
std::string category_page_file(int category, int page);

// The ad as one article with the element id "ad-<anchor>".
void append_ad_article(std::string* out, const AdRecord& ad, int anchor,
                       const SiteSettings& settings);

// Page `page` of the category around its articles; `older`: another page
// follows.
std::string category_page(const SiteSettings& settings, const CategoryView& category, int page,
                          bool older, std::string_view articles);

struct CategorySummary {
  CategoryView category;
  int64_t live_ads = 0;
  std::string newest_date;  // stored form; "" without ads
};

std::string index_page(const SiteSettings& settings, const std::vector<CategorySummary>& list);

}  // namespace zobek
