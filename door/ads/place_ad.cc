// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/place_ad.h"

#include "door/ads/ad_card.h"
#include "door/ads/card_layout.h"
#include "door/ads/card_questions.h"
#include "door/ads/category_input.h"
#include "door/ads/description_editor.h"
#include "door/session/field_input.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "shared/civil_date.h"
#include "shared/text.h"

namespace zobek {

namespace {

// A time-out stays set in the session, so one silent field also skips those behind it.
bool stopped(const DoorSession& s) { return s.kit.session_over() || s.input_timed_out; }

AdRecord new_ad(DoorSession& s, int16_t category) {
  AdRecord ad;
  // Cut to the width of the record's seller field; a shorter name is kept whole.
  ad.seller = s.kit.caller_name().substr(0, kAdSellerWidth);
  ad.date = stored_date(s.kit.wall_time().date);
  ad.deleted = 0;
  ad.category = category;
  ad.record_no = -1;  // appended by write_ad
  return ad;
}

void draw_new_card(DoorSession& s, const AdRecord& ad) {
  Kit& kit = s.kit;
  kit.display_file(kAdCardScreen);
  draw_card_category(s, ad.category);
  kit.goto_xy(kCardSeller.x, kCardSeller.y);
  kit.display_macros(kSellerColour);
  kit.display(ad.seller);
  draw_card_date(s, ad.date);
}

// The card's fields; false when the caller left the card with Escape on the
// empty title.
bool type_fields(DoorSession& s, AdRecord& ad) {
  if (stopped(s)) return true;
  show_card_prompt(s.kit, kNewTitleHint);
  FieldEnd end;
  do {
    end = edit_card_field(s, ad.title, kCardTitle, kTitleColour, static_cast<int>(kAdTitleWidth),
                          /*allow_escape=*/true);
  } while (end != FieldEnd::kEscaped && ad.title.size() < 2 && !stopped(s));
  blank_card_prompt(s.kit, kNewTitleHint);
  if (end == FieldEnd::kEscaped) return false;

  if (stopped(s)) return true;
  edit_card_field(s, ad.phone, kCardPhone, kPhoneColour, static_cast<int>(kAdPhoneWidth));
  std::string trimmed = ad.phone;
  trim_left(trimmed);
  if (trimmed.empty()) show_contact_line(s);

  if (stopped(s)) return true;
  edit_card_field(s, ad.extra, kCardExtra, kExtraColour, static_cast<int>(kAdExtraWidth));

  if (stopped(s)) return true;
  edit_card_field(s, ad.price, kCardPrice, kPriceColour, static_cast<int>(kAdPriceWidth));
  return true;
}

void type_description(DoorSession& s, AdRecord& ad) {
  if (stopped(s)) return;
  Kit& kit = s.kit;
  kit.goto_xy(kCardDescriptionX, kCardDescriptionRow);
  kit.display_macros(kDescriptionColour);
  show_card_prompt(kit, kNewDescriptionHint);
  edit_description_lines(s, ad.description, DescriptionMode::kNewAd);
  blank_card_prompt(kit, kNewDescriptionHint);
}

}  // namespace

void place_ad(DoorSession& s) {
  const int16_t category = ask_category(s, 57, "@X09PLACE AD");
  if (s.kit.session_over() || category == 0) {
    clear_category_prompt(s);
    draw_main_menu(s, false);
    return;
  }
  AdRecord ad = new_ad(s, category);
  draw_new_card(s, ad);
  drop_type_ahead(s.kit);
  s.input_timed_out = false;
  s.kit.display_macros("@X0E");
  if (type_fields(s, ad)) {
    type_description(s, ad);
    // Also after silence: only S stores.
    confirm_ad(s, ad);
  }
  draw_main_menu(s, true);
}

}  // namespace zobek
