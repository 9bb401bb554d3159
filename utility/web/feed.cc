// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/feed.h"

#include <algorithm>

#include "utility/web/ad_id.h"
#include "utility/web/web_dates.h"
#include "utility/web/web_text.h"

namespace zobek {
namespace {

// The entry's text: price, date and description, one to a line.
void append_entry_text(std::string* out, const AdRecord& ad, const SiteSettings& settings) {
  auto line = [out](std::string_view label, std::string_view bytes) {
    *out += label;
    append_web_text(out, bytes);
    *out += '\n';
  };
  if (!ad.price.empty()) line("$", ad.price);
  line("Placed ", shown_date(ad.date, settings.date_format));
  for (const std::string& text : ad.description) {
    if (!text.empty()) line("", text);
  }
  if (settings.show_phone && !ad.phone.empty()) line("Phone: ", ad.phone);
}

// Searches by number, so the order of the list does not matter; null means that the entry gets no
// category element.
const CategoryView* find_category(const std::vector<CategoryView>& categories, int number) {
  for (const CategoryView& c : categories) {
    if (c.number == number) return &c;
  }
  return nullptr;
}

}  // namespace

std::string atom_feed(const SiteSettings& settings, const FeedHead& head,
                      const std::vector<CategoryView>& categories,
                      const std::vector<FeedEntry>& entries) {
  // The newest entry's time, so that an unchanged feed keeps its bytes;
  // the day of the export for a feed without entries.
  std::string feed_updated;
  for (const FeedEntry& e : entries) {
    feed_updated = std::max(feed_updated, rfc3339_of_date(e.ad.date, settings.exported));
  }
  if (feed_updated.empty()) feed_updated = rfc3339_midnight(settings.exported);
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<title>" + head.title + "</title>\n";
  out += "<id>" + head.id + "</id>\n<updated>" + feed_updated + "</updated>\n";
  out += "<link rel=\"self\" href=\"" + escape_utf8(site_link(settings, head.self)) + "\"/>\n";
  out += "<link rel=\"alternate\" type=\"text/html\" href=\"" +
         escape_utf8(site_link(settings, head.page)) + "\"/>\n<author><name>";
  append_web_text(&out, settings.board_name);
  out += "</name></author>\n<generator>zobekutl</generator>\n";
  for (const FeedEntry& e : entries) {
    std::string updated = rfc3339_of_date(e.ad.date, settings.exported);
    if (updated.empty()) updated = feed_updated;
    out += "<entry>\n<title>";
    append_web_text(&out, e.ad.title);
    out += "</title>\n<id>urn:uuid:" + e.id + "</id>\n";
    out += "<updated>" + updated + "</updated>\n<published>" + updated + "</published>\n";
    out += "<link rel=\"alternate\" type=\"text/html\" href=\"" +
           escape_utf8(site_link(settings, ad_page_file(e.id))) + "\"/>\n";
    if (const CategoryView* c = find_category(categories, e.category)) {
      out += "<category term=\"" + std::to_string(e.category) + "\" label=\"";
      append_web_text(&out, c->name);
      out += "\"/>\n";
    }
    if (settings.show_seller && !e.ad.seller.empty()) {
      out += "<author><name>";
      append_web_text(&out, e.ad.seller);
      out += "</name></author>\n";
    }
    out += "<content type=\"text\">";
    append_entry_text(&out, e.ad, settings);
    out += "</content>\n</entry>\n";
  }
  out += "</feed>\n";
  return out;
}

FeedHead board_feed_head(const SiteSettings& settings) {
  FeedHead head;
  head.title = web_text(settings.board_name) + " classified ads";
  head.self = kFeedFile;
  head.page = kIndexFile;
  head.id = board_feed_id(settings.board_name);
  return head;
}

FeedHead category_feed_head(const SiteSettings& settings, const CategoryView& category) {
  FeedHead head;
  // XML knows no &middot;: the character itself.
  head.title = web_text(category.name) + " \u00b7 " + web_text(settings.board_name) +
               " classified ads";
  head.self = category_feed_file(category.number);
  head.page = category_page_file(category.number, 1);
  head.id = category_feed_id(settings.board_name, category.number);
  return head;
}

}  // namespace zobek
