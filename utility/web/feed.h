// feed.xml: an Atom feed (RFC 4287) of the board's newest live ads, one
// entry each, linked to the ad's article on its category page. The ids are
// those of ad_id.h; the texts are escaped as on the pages.
#pragma once

#include <string>
#include <vector>

#include "utility/web/feed_picker.h"
#include "utility/web/pages.h"

namespace zobek {

// categories[n] names category n (1..20) for the entries' categories.
std::string atom_feed(const SiteSettings& settings, const std::vector<CategoryView>& categories,
                      const std::vector<FeedEntry>& entries);

}  // namespace zobek
