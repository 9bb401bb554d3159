// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/view_ads.h"

#include <algorithm>

#include "door/ads/ad_files.h"
#include "door/ads/ad_search_order.h"
#include "door/ads/ad_view.h"
#include "door/ads/browse_list.h"
#include "door/ads/list_layout.h"
#include "door/ads/page_trail.h"
#include "door/ads/saved_searches.h"
#include "door/ads/view_criteria.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

bool going_on(const DoorSession& s) {
  return !s.input_timed_out && s.error_number == DoorError::kNone && !s.kit.session_over();
}

// The page of the category's matches that starts at record `position`
// (-1: the file's start).
DoorError search(DoorSession& s, const ViewCriteria& criteria, int category, int32_t position,
                 AdPage& page, int& count) {
  FileFailure failure;
  const DoorError e =
      search_ads_in_order(s.data_files(), s.kit.config().list_order, page, "", criteria.since_date,
                          criteria.keyword, category, position, count, &failure);
  if (e != DoorError::kNone) {
    s.error_number = e;
    s.error_detail = failure.text();
    s.error_category = static_cast<int16_t>(category);
  }
  return e;
}

// The walk of the view: the category searched now, and whether it is the
// only one or one of all.
struct Walk {
  const ViewCriteria& criteria;
  bool all;
  int category;
};

// From walk.category on, the first category (the chosen one only, outside
// the walk of all) whose first page holds a match, each lit while it is
// searched and put out when it holds none. False when none is left, or a
// search failed; walk.category is then the last one searched.
bool first_page_from(DoorSession& s, Walk& walk, AdPage& page, int& count) {
  for (; walk.category <= kCategoryCount; ++walk.category) {
    if (walk.all && s.categories[walk.category].name.empty()) continue;
    mark_category(s, walk.category, true);
    const bool found =
        search(s, walk.criteria, walk.category, -1, page, count) == DoorError::kNone && count > 0;
    if (found) return true;
    mark_category(s, walk.category, false);
    if (!walk.all || s.error_number != DoorError::kNone) return false;
  }
  return false;
}

SavedSearch saved_search_of(const ViewCriteria& criteria) {
  SavedSearch search;
  search.category = criteria.category;
  search.since_date = criteria.since_date;
  search.keyword = criteria.keyword;
  return search;
}

// Another named category follows this one in the walk of all.
bool more_categories(const DoorSession& s, const Walk& walk) {
  if (!walk.all) return false;
  for (int c = walk.category + 1; c <= kCategoryCount; ++c) {
    if (!s.categories[c].name.empty()) return true;
  }
  return false;
}

}  // namespace

void view_ads(DoorSession& s) {
  Kit& kit = s.kit;
  s.error_number = DoorError::kNone;
  blank_menu_area(s);
  drop_type_ahead(kit);
  const ViewCriteria criteria = ask_view_criteria(s);
  s.input_timed_out = false;
  if (criteria.quit) return;
  list_ads(s, criteria, /*offer_save=*/true);
}

void list_ads(DoorSession& s, const ViewCriteria& criteria, bool offer_save) {
  Kit& kit = s.kit;
  bool save_offered = offer_save;
  show_searching(s);

  Walk walk{criteria, criteria.category == 0, criteria.category == 0 ? 1 : criteria.category};
  AdPage page;
  int count = 0;
  if (!first_page_from(s, walk, page, count)) {
    // Also after a failed search; its error then ends the session.
    show_no_records(s);
    return;
  }
  PageTrail trail(PageStart{static_cast<int16_t>(walk.category), -1});
  while (going_on(s)) {
    blank_searching(s);
    const bool more_here = count > kListedAds;
    trail.saw(std::min(count, kListedAds), !more_here && !more_categories(s, walk));
    ListOptions options = paged_options(trail);
    // As before the walk of all offers C up to category 20, also where no
    // named category follows.
    options.more_categories = walk.all && walk.category < kCategoryCount;
    options.show_categories = walk.all;
    options.save_offered = save_offered;
    const ListAnswer answer = browse_list(s, page, count, options);
    if (kit.session_over() || s.input_timed_out) break;
    if (answer.key == kSaveAnswer) {
      if (save_search(s, saved_search_of(criteria))) save_offered = false;
      continue;
    }
    if (answer.key == 'S') {
      show_ad_view(s, page[static_cast<size_t>(answer.choice - 1)], walk.category);
      continue;
    }
    if (answer.key == 'Q') break;
    blank_right_panel(s, count, false);
    show_searching(s);
    if (answer.key == 'P') {
      // The page before, read again from where its search started.
      trail.back();
      const PageStart& start = trail.current();
      if (start.category != walk.category) {
        mark_category(s, walk.category, false);
        walk.category = start.category;
        mark_category(s, walk.category, true);
      }
      search(s, criteria, walk.category, start.position, page, count);
    } else if (more_here) {
      // From the 16th ad, which heads the next page.
      const int32_t head = page[static_cast<size_t>(kListedAds)].record_no;
      trail.forward(PageStart{static_cast<int16_t>(walk.category), head}, kListedAds);
      search(s, criteria, walk.category, head, page, count);
    } else {
      // The category is done: the walk goes on with the next one that
      // holds a match.
      const int listed = count;
      blank_right_panel(s, count, true);
      blank_list_extras(s);
      if (offer_save) blank_save_offer(s);
      mark_category(s, walk.category, false);
      ++walk.category;
      if (!first_page_from(s, walk, page, count)) {
        // Also after categories that listed ads: the walk has run out.
        show_no_records(s);
        return;
      }
      trail.forward(PageStart{static_cast<int16_t>(walk.category), -1}, listed);
    }
  }
  blank_right_panel(s, count, true);
  blank_list_extras(s);
  if (offer_save) blank_save_offer(s);
  mark_category(s, walk.category, false);
}

}  // namespace zobek
