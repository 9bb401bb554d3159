// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/sitemap.h"

#include "utility/web/web_text.h"

namespace zobek {
namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr const char* kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

}  // namespace

std::string sitemap_part_file(int part) { return "sitemap-" + std::to_string(part) + ".xml"; }

bool Sitemap::open_part(std::string* error) {
  if (parts_ == 0) split_before_ = site_.held_before(sitemap_part_file(2));
  const bool numbered = parts_ > 0 || split_before_;
  part_ = site_.open_file(numbered ? sitemap_part_file(parts_ + 1) : std::string(kSitemapFile),
                          error);
  in_part_ = 0;
  held_ = std::string(kXmlHead) + "<urlset xmlns=\"" + kNamespace + "\">\n";
  return part_ != nullptr;
}

bool Sitemap::close_part(std::string* error) {
  held_ += "</urlset>\n";
  const bool ok = part_->add(held_, error) && part_->finish(error);
  held_.clear();
  part_ = nullptr;
  return ok;
}

bool Sitemap::add(std::string_view file, std::string* error) {
  if (settings_.base_url.empty()) return true;
  if (part_ == nullptr && !open_part(error)) return false;
  if (in_part_ == per_part_) {
    // A second part: the first moves to its own name.
    if (!close_part(error)) return false;
    if (parts_ == 0 && !split_before_ &&
        !site_.copy_file(kSitemapFile, sitemap_part_file(1), error)) {
      return false;
    }
    ++parts_;
    if (!open_part(error)) return false;
  }
  held_ += "<url><loc>" + escape_utf8(site_link(settings_, file)) + "</loc></url>\n";
  ++in_part_;
  constexpr size_t kPiece = 64 * 1024;
  if (held_.size() >= kPiece) {
    if (!part_->add(held_, error)) return false;
    held_.clear();
  }
  return true;
}

bool Sitemap::finish(std::string* error) {
  if (settings_.base_url.empty()) return true;
  if (part_ == nullptr && !open_part(error)) return false;
  if (!close_part(error)) return false;
  if (parts_ == 0 && split_before_) {
    // No longer split: the one part is the sitemap.
    if (!site_.copy_file(sitemap_part_file(1), kSitemapFile, error)) return false;
    site_.drop(sitemap_part_file(1));
  } else if (parts_ > 0) {
    ++parts_;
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
