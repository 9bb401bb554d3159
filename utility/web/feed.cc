#include "utility/web/feed.h"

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

const CategoryView* find_category(const std::vector<CategoryView>& categories, int number) {
  for (const CategoryView& c : categories) {
    if (c.number == number) return &c;
  }
  return nullptr;
}

}  // namespace

std::string atom_feed(const SiteSettings& settings, const std::vector<CategoryView>& categories,
                      const std::vector<FeedEntry>& entries) {
  const std::string exported = rfc3339(settings.exported);
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<title>";
  append_web_text(&out, settings.board_name);
  out += " classified ads</title>\n<id>" + board_feed_id(settings.board_name) + "</id>\n";
  out += "<updated>" + exported + "</updated>\n";
  out += "<link rel=\"self\" href=\"";
  out += kFeedFile;
  out += "\"/>\n<link rel=\"alternate\" type=\"text/html\" href=\"";
  out += kIndexFile;
  out += "\"/>\n<author><name>";
  append_web_text(&out, settings.board_name);
  out += "</name></author>\n<generator>zobekutl</generator>\n";
  for (const FeedEntry& e : entries) {
    std::string updated = rfc3339_of_date(e.ad.date, settings.exported);
    if (updated.empty()) updated = exported;
    out += "<entry>\n<title>";
    append_web_text(&out, e.ad.title);
    out += "</title>\n<id>" +
           ad_feed_id(settings.board_name, e.category, e.ad.seller, e.ad.date, e.ordinal) +
           "</id>\n";
    out += "<updated>" + updated + "</updated>\n<published>" + updated + "</published>\n";
    out += "<link rel=\"alternate\" type=\"text/html\" href=\"" +
           category_page_file(e.category, e.page) + "#ad-" + std::to_string(e.anchor) + "\"/>\n";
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

}  // namespace zobek
