// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/pages.h"

#include "shared/text.h"
#include "utility/web/search_script.h"
#include "utility/web/site_style.h"
#include "utility/web/web_dates.h"
#include "utility/web/web_text.h"

namespace zobek {
namespace {

// No script, no frames, no forms, nothing from outside: only the site's
// own stylesheet.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'self'; base-uri 'none'; form-action 'none'";
// The index adds the site's own search script, and the index files it
// reads.
constexpr const char* kSearchPolicy =
    "default-src 'none'; style-src 'self'; script-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'";
// Page numbers shown on each side of the current one.
constexpr int kPageWindow = 2;
// Between two fields: hidden where the style sets them apart, shown by a
// text browser.
constexpr const char* kSeparator = "<span class=\"sep\"> &middot; </span>";

struct Head {
  std::string title;       // markup already
  std::string up;          // "" at the site's top, "../" in ad/
  std::string feed;        // the feed the page offers
  std::string feed_title;  // markup already
  std::string prev, next;  // pages before and after, or ""
  std::string canonical;   // the page's own file, for a known base URL
  bool search = false;     // the page loads the search script
};

void append_head(std::string* out, const SiteSettings& settings, const Head& head) {
  *out += "<!DOCTYPE html>\n<html lang=\"" + escape_utf8(settings.lang) + "\">\n<head>\n";
  *out += "<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"";
  *out += head.search ? kSearchPolicy : kPolicy;
  *out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  *out += "<meta name=\"referrer\" content=\"no-referrer\">\n<title>";
  *out += head.title;
  *out += "</title>\n<link rel=\"stylesheet\" href=\"" + head.up + kStyleFile + "\">\n";
  if (head.search) {
    *out += "<script src=\"" + head.up + kSearchScriptFile + "\" defer></script>\n";
  }
  *out += "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"" + head.feed_title +
          "\" href=\"" + head.up + head.feed + "\">\n";
  if (!head.prev.empty()) *out += "<link rel=\"prev\" href=\"" + head.prev + "\">\n";
  if (!head.next.empty()) *out += "<link rel=\"next\" href=\"" + head.next + "\">\n";
  if (!head.canonical.empty() && !settings.base_url.empty()) {
    *out += "<link rel=\"canonical\" href=\"" + escape_utf8(site_link(settings, head.canonical)) +
            "\">\n";
  }
  *out += "</head>\n";
}

std::string board_feed_title(const SiteSettings& settings) {
  return web_text(settings.board_name) + " classified ads";
}

void append_board_header(std::string* out, const SiteSettings& settings, const std::string& up) {
  *out += "<header class=\"board\">\n<h1><a href=\"" + up + kIndexFile + "\">";
  append_web_text(out, settings.board_name);
  *out += "</a></h1>\n<p>Classified ads</p>\n</header>\n";
}

void append_time(std::string* out, std::string_view stored_date, DateFormat format) {
  const std::string iso = iso_date(stored_date);
  const std::string shown = web_text(shown_date(stored_date, format));
  if (iso.empty()) {
    *out += shown.empty() ? "<time>no date</time>" : "<time>" + shown + "</time>";
  } else {
    *out += "<time datetime=\"" + iso + "\">" + shown + "</time>";
  }
}

void append_footer(std::string* out, const std::string& up, const std::string& feed) {
  *out += "<footer>\n<p class=\"stamp\"><a href=\"" + up + kIndexFile +
          "\">All categories</a> &middot; <a href=\"" + up + feed +
          "\">Atom feed</a></p>\n</footer>\n</body>\n</html>\n";
}

void append_page_link(std::string* out, int category, int page, const PageSpot& spot) {
  if (page == spot.page) {
    *out += "<strong class=\"current\">" + std::to_string(page) + "</strong>";
  } else {
    *out +=
        "<a href=\"" + category_page_file(category, page) + "\">" + std::to_string(page) + "</a>";
  }
}

// Newer and older, and the page numbers: the first, a window around the
// current page, the last.
void append_nav(std::string* out, int category, const PageSpot& spot) {
  if (spot.pages <= 1) return;
  *out += "<nav class=\"pages\" aria-label=\"Pages\">";
  if (spot.page > 1) {
    *out += "<a rel=\"prev\" href=\"" + category_page_file(category, spot.page - 1) +
            "\">&larr; newer</a> ";
  }
  const int from = std::max(1, spot.page - kPageWindow);
  const int to = std::min(spot.pages, spot.page + kPageWindow);
  *out += "<span class=\"numbers\">";
  if (from > 1) {
    append_page_link(out, category, 1, spot);
    if (from > 2) *out += " &hellip;";
    *out += ' ';
  }
  for (int p = from; p <= to; ++p) {
    if (p > from) *out += ' ';
    append_page_link(out, category, p, spot);
  }
  if (to < spot.pages) {
    *out += ' ';
    if (to < spot.pages - 1) *out += "&hellip; ";
    append_page_link(out, category, spot.pages, spot);
  }
  *out += "</span>";
  if (spot.page < spot.pages) {
    *out += " <a rel=\"next\" href=\"" + category_page_file(category, spot.page + 1) +
            "\">older &rarr;</a>";
  }
  *out += "</nav>\n";
}

std::string ads_count(int64_t n) {
  if (n == 0) return "no ads";
  return std::to_string(n) + (n == 1 ? " ad" : " ads");
}

bool digits_at(std::string_view text, size_t* at) {
  const size_t from = *at;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') ++*at;
  return *at > from && *at - from <= 5;
}

// The fields of an ad the list and its page show alike.
void append_ad_fields(std::string* out, const AdRecord& ad, const SiteSettings& settings) {
  *out += "<p class=\"meta\">";
  if (!ad.price.empty()) {
    *out += "<span class=\"price\">$";
    append_web_text(out, ad.price);
    *out += "</span> &middot; ";
  }
  *out += "placed ";
  append_time(out, ad.date, settings.date_format);
  const std::string home = far_home(ad.seller);
  if (!home.empty()) *out += " &middot; <span class=\"home\">from " + home + "</span>";
  *out += "</p>\n";

  size_t lines = ad.description.size();
  while (lines > 0 && web_text(ad.description[lines - 1]).empty()) --lines;
  if (lines > 0) {
    *out += "<p class=\"description\">";
    for (size_t i = 0; i < lines; ++i) {
      if (i > 0) *out += '\n';
      append_web_text(out, ad.description[i]);
    }
    *out += "</p>\n";
  }
  if (settings.show_seller && !web_text(ad.seller).empty()) {
    *out += "<p class=\"contact seller\">Seller: ";
    append_web_text(out, ad.seller);
    *out += "</p>\n";
  }
  const bool phone = !web_text(ad.phone).empty(), extra = !web_text(ad.extra).empty();
  if (settings.show_phone && (phone || extra)) {
    *out += "<p class=\"contact phone\">";
    if (phone) {
      *out += "Phone: ";
      append_web_text(out, ad.phone);
    }
    if (extra) {
      *out += phone ? " &middot; Extra: " : "Extra: ";
      append_web_text(out, ad.extra);
    }
    *out += "</p>\n";
  }
}

std::string shown_title(const AdRecord& ad) {
  const std::string title = web_text(ad.title);
  return title.empty() ? "(no title)" : title;
}

}  // namespace

// Page 1 carries no page number, so the index can link to a category without knowing how many
// pages it has. belongs_to_site in web_export.cc parses these names and compares them with the
// result of this function; a new form here needs a change there, or the export would delete its
// own pages.
std::string category_page_file(int category, int page) {
  if (page <= 1) return "category-" + zero_padded(category, 2) + ".html";
  return "category-" + zero_padded(category, 2) + "-" + text_of_number(page) + ".html";
}

std::string category_feed_file(int category) {
  return "category-" + zero_padded(category, 2) + ".xml";
}

std::string ad_page_file(std::string_view id) {
  return std::string(kAdFolder) + "/" + std::string(id) + ".html";
}

std::string site_link(const SiteSettings& settings, std::string_view file) {
  if (settings.base_url.empty()) return std::string(file);
  return settings.base_url + "/" + std::string(file);
}

std::string far_home(std::string_view seller) {
  const size_t at_sign = seller.rfind('@');
  if (at_sign == std::string_view::npos) return "";
  std::string_view address = seller.substr(at_sign + 1);
  while (!address.empty() && address.back() == ' ') address.remove_suffix(1);
  // zone:net/node, and .point where there is one.
  size_t at = 0;
  if (!digits_at(address, &at) || at >= address.size() || address[at++] != ':') return "";
  if (!digits_at(address, &at) || at >= address.size() || address[at++] != '/') return "";
  if (!digits_at(address, &at)) return "";
  if (at < address.size() && address[at] == '.') {
    ++at;
    if (!digits_at(address, &at)) return "";
  }
  return at == address.size() ? std::string(address) : "";
}

void append_ad_article(std::string* out, const AdRecord& ad, std::string_view id,
                       const SiteSettings& settings) {
  *out += "<article class=\"ad\" id=\"ad-" + std::string(id) + "\">\n<h3><a href=\"" +
          ad_page_file(id) + "\">" + shown_title(ad) + "</a></h3>\n";
  append_ad_fields(out, ad, settings);
  *out += "</article>\n";
}

std::string ad_page(const SiteSettings& settings, const CategoryView& category, const AdRecord& ad,
                    std::string_view id) {
  std::string out;
  out.reserve(4096);
  const std::string up = "../";
  const std::string title = shown_title(ad);
  const std::string category_name = web_text(category.name);
  Head head;
  head.title = title + " &middot; " + category_name + " &middot; " + web_text(settings.board_name);
  head.up = up;
  head.feed = category_feed_file(category.number);
  head.feed_title = category_name + " &middot; " + board_feed_title(settings);
  head.canonical = ad_page_file(id);
  append_head(&out, settings, head);
  out += "<body class=\"" + accent_class(category.colour) + "\">\n";
  append_board_header(&out, settings, up);
  out += "<main>\n<p class=\"crumbs\"><a href=\"" + up + kIndexFile +
         "\">All categories</a> &rsaquo; <a href=\"" + up + category_page_file(category.number, 1) +
         "\">" + category_name + "</a></p>\n";
  out += "<article class=\"ad page\">\n<h2 class=\"accent\">" + title + "</h2>\n";
  append_ad_fields(&out, ad, settings);
  if (!settings.board_url.empty()) {
    // On the board the caller finds the ad by its category and title.
    out += "<p class=\"answer\"><a href=\"" + escape_utf8(settings.board_url) +
           "\">Answer this ad on " + web_text(settings.board_name) + ": look in " + category_name +
           " for &ldquo;" + title + "&rdquo;</a>";
    if (!settings.board_web_url.empty()) {
      out += kSeparator;
      out += "<a href=\"" + escape_utf8(settings.board_web_url) +
             "\">Answer it in the board&#39;s web terminal</a>";
    }
    out += "</p>\n";
  } else if (!settings.board_web_url.empty()) {
    out += "<p class=\"answer\"><a href=\"" + escape_utf8(settings.board_web_url) +
           "\">Answer this ad on " + web_text(settings.board_name) + ": look in " + category_name +
           " for &ldquo;" + title + "&rdquo;</a></p>\n";
  }
  out += "</article>\n</main>\n";
  append_footer(&out, up, category_feed_file(category.number));
  return out;
}

std::string category_page(const SiteSettings& settings, const CategoryView& category,
                          const PageSpot& spot, std::string_view articles) {
  std::string out;
  out.reserve(articles.size() + 4096);
  const std::string name = web_text(category.name);
  Head head;
  head.title = name;
  if (spot.page > 1) head.title += " &middot; page " + std::to_string(spot.page);
  head.title += " &middot; " + web_text(settings.board_name);
  head.feed = category_feed_file(category.number);
  head.feed_title = name + " &middot; " + board_feed_title(settings);
  if (spot.page > 1) head.prev = category_page_file(category.number, spot.page - 1);
  if (spot.page < spot.pages) head.next = category_page_file(category.number, spot.page + 1);
  head.canonical = category_page_file(category.number, spot.page);
  append_head(&out, settings, head);
  out += "<body class=\"" + accent_class(category.colour) + "\">\n";
  append_board_header(&out, settings, "");
  out += "<main>\n<h2 class=\"accent\">" + name + "</h2>\n";
  out += "<p class=\"total\">" + ads_count(spot.ads);
  if (spot.pages > 1) {
    out += " &middot; page " + std::to_string(spot.page) + " of " + std::to_string(spot.pages);
  }
  out += "</p>\n";
  append_nav(&out, category.number, spot);
  if (articles.empty()) {
    out += "<p class=\"empty\">No ads in this category.</p>\n";
  } else {
    out += articles;
  }
  append_nav(&out, category.number, spot);
  out += "</main>\n";
  append_footer(&out, "", category_feed_file(category.number));
  return out;
}

std::string index_page(const SiteSettings& settings, const std::vector<CategorySummary>& list) {
  std::string out;
  Head head;
  head.title = board_feed_title(settings);
  head.feed = kFeedFile;
  head.feed_title = board_feed_title(settings);
  head.canonical = kIndexFile;
  head.search = true;
  append_head(&out, settings, head);
  out += "<body>\n";
  append_board_header(&out, settings, "");
  // The script makes this the search box; without it, the way to the ads.
  out +=
      "<main>\n<section id=\"search\" class=\"search\">\n<p>Find an ad in <a "
      "href=\"#categories\">the categories</a> below.</p>\n</section>\n";
  out += "<h2 id=\"categories\">Categories</h2>\n<ul class=\"categories\">\n";
  for (const CategorySummary& s : list) {
    out += "<li class=\"" + accent_class(s.category.colour) + "\"><a href=\"" +
           category_page_file(s.category.number, 1) + "\">";
    append_web_text(&out, s.category.name);
    out += "</a>";
    out += kSeparator;
    out += "<span class=\"count\">" + ads_count(s.live_ads) + "</span>";
    if (!s.newest_date.empty()) {
      out += kSeparator;
      out += "<span class=\"newest\">newest ";
      append_time(&out, s.newest_date, settings.date_format);
      out += "</span>";
    }
    out += "</li>\n";
  }
  out += "</ul>\n</main>\n";
  append_footer(&out, "", kFeedFile);
  return out;
}

std::string not_found_page(const SiteSettings& settings) {
  // Served at any address, so the links start from the site's root where
  // it is known; else from ad/, where the addresses of gone ads lead.
  const std::string up = settings.base_url.empty() ? "../" : settings.base_url + "/";
  std::string out;
  Head head;
  head.title = "No such page &middot; " + web_text(settings.board_name);
  head.up = escape_utf8(up);
  head.feed = kFeedFile;
  head.feed_title = board_feed_title(settings);
  append_head(&out, settings, head);
  out += "<body>\n";
  append_board_header(&out, settings, escape_utf8(up));
  out +=
      "<main>\n<h2>No such page</h2>\n<p>The ad you are looking for is gone: it was sold, "
      "withdrawn or has expired. The board&#39;s other ads are one step away.</p>\n"
      "<p><a href=\"" +
      escape_utf8(up) + kIndexFile + "\">All categories</a></p>\n</main>\n";
  append_footer(&out, escape_utf8(up), kFeedFile);
  return out;
}

}  // namespace zobek
