// SPDX-License-Identifier: GPL-2.0-or-later
// sitemap.xml and robots.txt, written when the site's base URL is known
// (--base-url): the sitemap lists the index, every category page and every
// ad's page by their absolute addresses. Past kSitemapUrls addresses it is
// split as the sitemaps protocol asks: the parts sitemap-1.xml,
// sitemap-2.xml, ... and sitemap.xml the index of them. One part is held at
// a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "utility/web/pages.h"
#include "utility/web/site_folder.h"

namespace zobek {

inline constexpr int64_t kSitemapUrls = 50000;
inline constexpr const char* kSitemapFile = "sitemap.xml";
inline constexpr const char* kRobotsFile = "robots.txt";

class Sitemap {
 public:
  Sitemap(const SiteSettings& settings, SiteFolder& site, int64_t per_part = kSitemapUrls)
      : settings_(settings), site_(site), per_part_(per_part) {}

  // A page of the site, by its file; nothing without a base URL.
  bool add(std::string_view file, std::string* error);
  // Ends the part being written, writes the index where there are parts,
  // and robots.txt.
  bool finish(std::string* error);

 private:
  bool open_part(std::string* error);
  bool close_part(std::string* error);

  const SiteSettings& settings_;
  SiteFolder& site_;
  int64_t per_part_;
  // The part being written: the first is sitemap.xml until a second one
  // is needed, which makes it sitemap-1.xml; where the site before was
  // split, it starts as sitemap-1.xml, so that an unchanged sitemap is
  // never rewritten.
  std::unique_ptr<SiteFile> part_;
  bool split_before_ = false;
  std::string held_;  // <url> elements not yet handed to part_
  int64_t in_part_ = 0;
  int parts_ = 0;  // done
};

// "sitemap-2.xml".
std::string sitemap_part_file(int part);

}  // namespace zobek
