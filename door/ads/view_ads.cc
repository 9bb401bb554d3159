#include "door/ads/view_ads.h"

#include "door/ads/ad_files.h"
#include "door/ads/ad_view.h"
#include "door/ads/browse_list.h"
#include "door/ads/list_layout.h"
#include "door/ads/saved_searches.h"
#include "door/ads/view_criteria.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

bool going_on(const DoorSession& s) {
  return !s.input_timed_out && s.error_number == DoorError::kNone && !s.kit.session_over();
}

SavedSearch saved_search_of(const ViewCriteria& criteria) {
  SavedSearch search;
  search.category = criteria.category;
  search.since_date = criteria.since_date;
  search.keyword = criteria.keyword;
  return search;
}

DoorError search(DoorSession& s, const ViewCriteria& criteria, int category, AdPage& page,
                 int32_t& position, int& count) {
  FileFailure failure;
  const DoorError e = search_ads(s.data_files(), page, "", criteria.since_date, criteria.keyword,
                                 category, position, count, &failure);
  if (e != DoorError::kNone) {
    s.error_number = e;
    s.error_detail = failure.text();
    s.error_category = static_cast<int16_t>(category);
  }
  return e;
}

// Lists the category's matches page by page. Returns true when the whole
// view is over (Q, a time-out, an error, the end of the session); false
// when the walk goes on with the next category. count is the size of the
// page last listed.
bool browse_category(DoorSession& s, const ViewCriteria& criteria, int category, bool all,
                     AdPage& page, int32_t& position, int& count, bool& save_offered) {
  const bool more_categories = all && category < kCategoryCount;
  while (going_on(s)) {
    blank_searching(s);
    ListOptions options;
    options.more_categories = more_categories;
    options.save_offered = save_offered;
    const ListAnswer answer = browse_list(s, page, count, options);
    if (s.kit.session_over() || s.input_timed_out) return true;
    if (answer.key == kSaveAnswer) {
      if (save_search(s, saved_search_of(criteria))) save_offered = false;
    } else if (answer.key == 'S') {
      show_ad_view(s, page[static_cast<size_t>(answer.choice - 1)], category);
    } else if (answer.key == 'C') {
      blank_right_panel(s, count, false);
      const bool next_page = count > kListedAds;
      if (next_page || more_categories) show_searching(s);
      if (!next_page) return false;
      // From the 16th ad, which heads the next page.
      search(s, criteria, category, page, position, count);
    } else {
      return true;
    }
  }
  return true;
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
  const bool all = criteria.category == 0;
  bool save_offered = offer_save;
  show_searching(s);

  int category = all ? 0 : criteria.category;
  bool finished = false;
  while (!finished && going_on(s)) {
    if (all) {
      ++category;
      while (category <= kCategoryCount && s.categories[category].name.empty()) ++category;
      if (category > kCategoryCount) {
        // Also after categories that listed ads: the walk has run out.
        show_no_records(s);
        break;
      }
    }
    mark_category(s, category, true);
    AdPage page;
    int32_t position = -1;
    int count = 0;
    const bool found =
        search(s, criteria, category, page, position, count) == DoorError::kNone && count > 0;
    if (found) {
      finished =
          browse_category(s, criteria, category, all, page, position, count, save_offered);
      blank_right_panel(s, count, true);
      if (offer_save) blank_save_offer(s);
    }
    mark_category(s, category, false);
    if (!found && !all) {
      // Also after a failed search; its error then ends the session.
      show_no_records(s);
      finished = true;
    }
    if (!all) finished = true;
  }
}

}  // namespace zobek
