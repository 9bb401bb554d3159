// SPDX-License-Identifier: GPL-2.0-or-later
// The site's HTML: the index of the categories, the numbered pages of a
// category (newest ad first, kAdsPerPage to a page), the page of one ad at
// ad/<id>.html, which keeps its address for the ad's whole life, and the
// page a web server shows for an address that leads nowhere. Pure functions
// from what the files hold to page bytes; the export decides which pages
// there are and writes them.
//
// Every page works without script and carries a Content-Security-Policy
// that allows no resource but the site's own, and no script. Texts from
// the door's files go through web_text.h and nowhere else. Each field is
// its own element with a separator a text browser shows between them, and
// no element is left empty.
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
inline constexpr const char* kNotFoundFile = "404.html";
inline constexpr const char* kAdFolder = "ad";

// What every page needs to know of the export.
struct SiteSettings {
  std::string board_name;  // as ZOBEK.CNF holds it (CP437, colour codes)
  bool show_seller = false;
  bool show_phone = false;
  std::string board_url;      // "" for no "Answer this ad" links
  std::string board_web_url;  // the board's web terminal; "" for none
  std::string base_url;       // where the site is served, no trailing '/'; "" unknown
  std::string lang = "en";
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
// "category-03.xml", the category's feed.
std::string category_feed_file(int category);
// "ad/<id>.html".
std::string ad_page_file(std::string_view id);
// The address of a file of the site as a feed or the sitemap gives it:
// absolute with a base URL, else as it stands.
std::string site_link(const SiteSettings& settings, std::string_view file);

// The home board of an ad from another board of the network ("2:250/1"),
// which the seller's name carries ("NAME@2:250/1"); "" for an ad of this
// board.
std::string far_home(std::string_view seller);

// The ad as one article of a category page, its title a link to its page.
void append_ad_article(std::string* out, const AdRecord& ad, std::string_view id,
                       const SiteSettings& settings);

// The page of one ad.
std::string ad_page(const SiteSettings& settings, const CategoryView& category, const AdRecord& ad,
                    std::string_view id);

// Where a category page stands among the category's pages.
struct PageSpot {
  int page = 1;
  int pages = 1;
  int64_t ads = 0;  // in the whole category
};

std::string category_page(const SiteSettings& settings, const CategoryView& category,
                          const PageSpot& spot, std::string_view articles);

struct CategorySummary {
  CategoryView category;
  int64_t live_ads = 0;
  std::string newest_date;  // stored form; "" without ads
};

std::string index_page(const SiteSettings& settings, const std::vector<CategorySummary>& list);

// 404.html: the address leads to no page (an ad that is gone), with the
// way back to the index. Its links are absolute from the site's root when
// the base URL is known, since the web server shows it at any address.
std::string not_found_page(const SiteSettings& settings);

}  // namespace zobek
