// SPDX-License-Identifier: GPL-2.0-or-later
// The Atom feeds (RFC 4287): feed.xml of the board's newest live ads and
// category-NN.xml of each category's, one entry each, linked to the ad's
// own page. The ids are those of ad_id.h; the texts are escaped as on the
// pages. A feed changes only when its entries do: its time is that of its
// newest entry.
#pragma once

#include <string>
#include <vector>

#include "utility/web/feed_picker.h"
#include "utility/web/pages.h"

namespace zobek {

struct FeedHead {
  std::string title;   // markup already
  std::string self;    // the feed's own file
  std::string page;    // the page it stands for
  std::string id;      // a urn
};

// categories names the categories of the entries.
std::string atom_feed(const SiteSettings& settings, const FeedHead& head,
                      const std::vector<CategoryView>& categories,
                      const std::vector<FeedEntry>& entries);

// The heads of the board's feed and of a category's.
FeedHead board_feed_head(const SiteSettings& settings);
FeedHead category_feed_head(const SiteSettings& settings, const CategoryView& category);

}  // namespace zobek
