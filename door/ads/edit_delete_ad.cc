// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/edit_delete_ad.h"

#include <algorithm>
#include <string>

#include "door/ads/ad_card.h"
#include "door/ads/ad_files.h"
#include "door/ads/ad_search_order.h"
#include "door/ads/ad_view.h"
#include "door/ads/ads_everywhere.h"
#include "door/ads/browse_list.h"
#include "door/ads/card_questions.h"
#include "door/ads/category_input.h"
#include "door/ads/list_layout.h"
#include "door/ads/page_trail.h"
#include "door/session/main_screen.h"

namespace zobek {

namespace {

// One of the two features: its title and what opening an ad does.
struct OwnAdsFeature {
  int title_x;
  const char* title;
  bool all_sellers;  // list every seller's ads, not only the caller's
  void (*open)(DoorSession& s, AdRecord& ad);
};

void open_for_edit(DoorSession& s, AdRecord& ad) {
  edit_ad_card(s, ad, true);
  // Written over its own record: place, seller and date stay.
  confirm_ad(s, ad);
}

void open_for_delete(DoorSession& s, AdRecord& ad) {
  s.kit.display_file(kViewCardScreen);
  draw_ad_card(s, ad);
  delete_shown_ad(s, ad);
}

bool search(DoorSession& s, const std::string& name_filter, int category, AdPage& page,
            int32_t& position, int& count) {
  FileFailure failure;
  s.error_number = search_ads_in_order(s.data_files(), s.kit.config().list_order, page, name_filter,
                                       "", "", category, position, count, &failure);
  s.error_detail = failure.text();
  if (s.error_number == DoorError::kNone) return true;
  s.error_category = static_cast<int16_t>(category);
  return false;
}

void restore_main_screen(DoorSession& s, int category) {
  s.kit.display_file("ADM.SCR");
  draw_category_list(s);
  mark_category(s, category, true);
  draw_title_rows(s);
}

void run_list(DoorSession& s, const OwnAdsFeature& feature) {
  Kit& kit = s.kit;
  const int16_t category = ask_category_or_every(s, feature.title_x, feature.title,
                                                 feature.all_sellers ? kEveryAdHint : kOwnAdsHint);
  clear_category_prompt(s);
  clear_every_category_hint(s);
  if (kit.session_over() || category == 0) return;
  if (category == kEveryCategory) {
    list_every_category(s, feature.all_sellers, feature.open);
    return;
  }

  const std::string name_filter = feature.all_sellers ? "" : kit.caller_name();
  int32_t position = -1;
  show_searching(s);
  kit.goto_xy(kWaitingX, kWaitingY);
  AdPage page;
  int count = 0;
  if (!search(s, name_filter, category, page, position, count) || count == 0) {
    // A failed search looks like an empty one; its error ends the session.
    show_no_records(s);
    return;
  }
  blank_searching(s);
  mark_category(s, category, true);
  s.input_timed_out = false;
  PageTrail trail(PageStart{category, -1});
  // A failed store ends the list at once, so that its error reaches the
  // menu loop before another store could clear it.
  while (!s.input_timed_out && !kit.session_over() && s.error_number == DoorError::kNone) {
    trail.saw(std::min(count, kListedAds), count <= kListedAds);
    ListOptions options = paged_options(trail);
    const ListAnswer answer = browse_list(s, page, count, options);
    if (answer.key == 'S') {
      feature.open(s, page[static_cast<size_t>(answer.choice - 1)]);
      restore_main_screen(s, category);
    } else if (answer.key == 'C' || answer.key == 'P') {
      blank_right_panel(s, count, false);
      if (answer.key == 'C') {
        // The 16th ad heads the next page.
        trail.forward(PageStart{category, page[static_cast<size_t>(kListedAds)].record_no},
                      kListedAds);
      } else {
        trail.back();
      }
      position = trail.current().position;
      search(s, name_filter, category, page, position, count);
    } else {
      break;
    }
  }
  blank_right_panel(s, count, true);
  blank_list_extras(s);
  mark_category(s, category, false);
}

}  // namespace

void edit_ad(DoorSession& s) {
  // Also in janitor mode only the caller's own ads: nobody edits another's.
  run_list(s, {56, "@X09EDIT AN AD", false, open_for_edit});
  draw_main_menu(s, false);
}

void delete_ad(DoorSession& s) {
  run_list(s, {55, "@X09DELETE AN AD", s.janitor_mode, open_for_delete});
  draw_main_menu(s, false);
}

}  // namespace zobek
