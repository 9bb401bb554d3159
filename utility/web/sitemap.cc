#include "utility/web/sitemap.h"

#include "utility/web/web_text.h"

namespace zobek {
namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr const char* kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

std::string urlset(const std::string& urls) {
  return std::string(kXmlHead) + "<urlset xmlns=\"" + kNamespace + "\">\n" + urls + "</urlset>\n";
}

}  // namespace

std::string sitemap_part_file(int part) { return "sitemap-" + std::to_string(part) + ".xml"; }

bool Sitemap::add(std::string_view file, std::string* error) {
  if (settings_.base_url.empty()) return true;
  if (in_part_ == per_part_ && !write_part(error)) return false;
  held_ += "<url><loc>" + escape_utf8(site_link(settings_, file)) + "</loc></url>\n";
  ++in_part_;
  return true;
}

bool Sitemap::write_part(std::string* error) {
  ++parts_;
  const bool ok = site_.write_file(sitemap_part_file(parts_), urlset(held_), error);
  held_.clear();
  in_part_ = 0;
  return ok;
}

bool Sitemap::finish(std::string* error) {
  if (settings_.base_url.empty()) return true;
  if (parts_ == 0) {
    // All of it fits one file.
    if (!site_.write_file(kSitemapFile, urlset(held_), error)) return false;
  } else {
    if (in_part_ > 0 && !write_part(error)) return false;
    std::string index = std::string(kXmlHead) + "<sitemapindex xmlns=\"" + kNamespace + "\">\n";
    for (int part = 1; part <= parts_; ++part) {
      index += "<sitemap><loc>" + escape_utf8(site_link(settings_, sitemap_part_file(part))) +
               "</loc></sitemap>\n";
    }
    index += "</sitemapindex>\n";
    if (!site_.write_file(kSitemapFile, index, error)) return false;
  }
  const std::string robots = "User-agent: *\nAllow: /\nSitemap: " +
                             site_link(settings_, kSitemapFile) + "\n";
  return site_.write_file(kRobotsFile, robots, error);
}

}  // namespace zobek
