#include "utility/web/pages.h"

#include "shared/text.h"
#include "utility/web/site_style.h"
#include "utility/web/web_dates.h"
#include "utility/web/web_text.h"

namespace zobek {
namespace {

// No script, no frames, no forms, nothing from outside: only the site's
// own stylesheet.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'self'; base-uri 'none'; form-action 'none'";

void append_head(std::string* out, const SiteSettings& settings, const std::string& title) {
  *out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  *out += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  *out += kPolicy;
  *out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  *out += "<meta name=\"referrer\" content=\"no-referrer\">\n<title>";
  *out += title;
  *out += "</title>\n<link rel=\"stylesheet\" href=\"";
  *out += kStyleFile;
  *out += "\">\n<link rel=\"alternate\" type=\"application/atom+xml\" title=\"";
  append_web_text(out, settings.board_name);
  *out += " classified ads\" href=\"";
  *out += kFeedFile;
  *out += "\">\n</head>\n";
}

void append_board_header(std::string* out, const SiteSettings& settings) {
  *out += "<header class=\"board\">\n<h1><a href=\"";
  *out += kIndexFile;
  *out += "\">";
  append_web_text(out, settings.board_name);
  *out += "</a></h1>\n<p>Classified ads</p>\n</header>\n";
}

void append_time(std::string* out, std::string_view stored_date, DateFormat format) {
  const std::string iso = iso_date(stored_date);
  if (iso.empty()) {
    *out += "<time>";
  } else {
    *out += "<time datetime=\"" + iso + "\">";
  }
  append_web_text(out, shown_date(stored_date, format));
  *out += "</time>";
}

void append_footer(std::string* out, const SiteSettings& settings) {
  *out += "<footer>\n<p class=\"stamp\">Exported <time datetime=\"";
  *out += rfc3339(settings.exported);
  *out += "\">";
  *out += shown_time(settings.exported, settings.date_format);
  *out += "</time> &middot; <a href=\"";
  *out += kFeedFile;
  *out += "\">Atom feed</a></p>\n</footer>\n</body>\n</html>\n";
}

void append_nav(std::string* out, int category, int page, bool older) {
  *out += "<nav class=\"pages\">";
  if (page > 1) {
    *out +=
        "<a rel=\"prev\" href=\"" + category_page_file(category, page - 1) + "\">&larr; newer</a>";
  } else {
    *out += "<span></span>";
  }
  if (older) {
    *out +=
        "<a rel=\"next\" href=\"" + category_page_file(category, page + 1) + "\">older &rarr;</a>";
  } else {
    *out += "<span></span>";
  }
  *out += "</nav>\n";
}

std::string ads_count(int64_t n) {
  if (n == 0) return "no ads";
  return std::to_string(n) + (n == 1 ? " ad" : " ads");
}

}  // namespace

std::string category_page_file(int category, int page) {
  if (page <= 1) return "category-" + zero_padded(category, 2) + ".html";
  return "category-" + zero_padded(category, 2) + "-" + text_of_number(page) + ".html";
}

void append_ad_article(std::string* out, const AdRecord& ad, int anchor,
                       const SiteSettings& settings) {
  *out += "<article class=\"ad\" id=\"ad-" + std::to_string(anchor) + "\">\n<h3>";
  append_web_text(out, ad.title);
  *out += "</h3>\n<p class=\"meta\">";
  if (!ad.price.empty()) {
    *out += "<span class=\"price\">$";
    append_web_text(out, ad.price);
    *out += "</span> &middot; ";
  }
  *out += "placed ";
  append_time(out, ad.date, settings.date_format);
  *out += "</p>\n";

  size_t lines = ad.description.size();
  while (lines > 0 && ad.description[lines - 1].empty()) --lines;
  if (lines > 0) {
    *out += "<p class=\"description\">";
    for (size_t i = 0; i < lines; ++i) {
      if (i > 0) *out += '\n';
      append_web_text(out, ad.description[i]);
    }
    *out += "</p>\n";
  }
  if (settings.show_seller) {
    *out += "<p class=\"contact seller\">Seller: ";
    append_web_text(out, ad.seller);
    *out += "</p>\n";
  }
  if (settings.show_phone && (!ad.phone.empty() || !ad.extra.empty())) {
    *out += "<p class=\"contact phone\">";
    if (!ad.phone.empty()) {
      *out += "Phone: ";
      append_web_text(out, ad.phone);
    }
    if (!ad.extra.empty()) {
      *out += ad.phone.empty() ? "Extra: " : " &middot; Extra: ";
      append_web_text(out, ad.extra);
    }
    *out += "</p>\n";
  }
  if (!settings.board_url.empty()) {
    *out += "<p class=\"answer\"><a href=\"" + escape_utf8(settings.board_url) +
            "\">Answer this ad on ";
    append_web_text(out, settings.board_name);
    *out += "</a></p>\n";
  }
  *out += "</article>\n";
}

std::string category_page(const SiteSettings& settings, const CategoryView& category, int page,
                          bool older, std::string_view articles) {
  std::string out;
  out.reserve(articles.size() + 2048);
  std::string title = web_text(category.name);
  if (page > 1) title += " &middot; page " + std::to_string(page);
  title += " &middot; ";
  append_web_text(&title, settings.board_name);
  append_head(&out, settings, title);
  out += "<body class=\"" + accent_class(category.colour) + "\">\n";
  append_board_header(&out, settings);
  out += "<main>\n<h2 class=\"accent\">";
  append_web_text(&out, category.name);
  if (page > 1) out += " <span class=\"meta\">page " + std::to_string(page) + "</span>";
  out += "</h2>\n";
  append_nav(&out, category.number, page, older);
  if (articles.empty()) {
    out += "<p class=\"empty\">No ads in this category.</p>\n";
  } else {
    out += articles;
  }
  append_nav(&out, category.number, page, older);
  out += "</main>\n";
  append_footer(&out, settings);
  return out;
}

std::string index_page(const SiteSettings& settings, const std::vector<CategorySummary>& list) {
  std::string out;
  std::string title;
  append_web_text(&title, settings.board_name);
  title += " &middot; classified ads";
  append_head(&out, settings, title);
  out += "<body>\n";
  append_board_header(&out, settings);
  out += "<main>\n<h2>Categories</h2>\n<ul class=\"categories\">\n";
  for (const CategorySummary& s : list) {
    out += "<li class=\"" + accent_class(s.category.colour) + "\"><a href=\"" +
           category_page_file(s.category.number, 1) + "\">";
    append_web_text(&out, s.category.name);
    out += "</a><span class=\"count\">" + ads_count(s.live_ads) + "</span>";
    if (!s.newest_date.empty()) {
      out += "<span class=\"newest\">newest ";
      append_time(&out, s.newest_date, settings.date_format);
      out += "</span>";
    }
    out += "</li>\n";
  }
  out += "</ul>\n</main>\n";
  append_footer(&out, settings);
  return out;
}

}  // namespace zobek
