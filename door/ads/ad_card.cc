// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/ad_card.h"

#include "door/ads/card_layout.h"
#include "door/ads/description_editor.h"
#include "door/session/prompt_keys.h"
#include "shared/text.h"

namespace zobek {

namespace {

void show_field(Kit& kit, CardPlace place, const char* colour, const std::string& text) {
  kit.goto_xy(place.x, place.y);
  kit.display_macros(colour);
  kit.display(text);
}

bool blank_after_trim(std::string text) {
  trim_left(text);
  return text.empty();
}

bool stopped(const DoorSession& s) { return s.kit.session_over() || s.input_timed_out; }

}  // namespace

void draw_ad_card(DoorSession& s, const AdRecord& ad) {
  Kit& kit = s.kit;
  draw_card_category(s, ad.category);
  kit.goto_xy(kCardSeller.x, kCardSeller.y);
  // A name is only a name: no colour code or macro in it is expanded.
  kit.display_macros(kSellerColour);
  kit.display(ad.seller);
  draw_card_date(s, ad.date);
  if (!ad.title.empty()) show_field(kit, kCardTitle, kTitleColour, ad.title);
  if (!ad.phone.empty()) {
    show_field(kit, kCardPhone, kPhoneColour, ad.phone);
  } else {
    show_contact_line(s);
  }
  if (!ad.extra.empty()) show_field(kit, kCardExtra, kExtraColour, ad.extra);
  if (!ad.price.empty()) show_field(kit, kCardPrice, kPriceColour, ad.price);
  for (int i = 1; i <= static_cast<int>(kAdDescriptionLines); ++i) {
    const std::string& text = ad.description[static_cast<size_t>(i - 1)];
    if (!text.empty())
      show_field(kit, {kCardDescriptionX, kCardDescriptionRow + i}, kDescriptionColour, text);
  }
}

void edit_ad_card(DoorSession& s, AdRecord& ad, bool show_card) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  if (show_card) {
    kit.display_file(kAdCardScreen);
    draw_ad_card(s, ad);
  }
  // An earlier timeout still set here would make stopped end the editing before the title.
  s.input_timed_out = false;
  kit.display_macros("@X0E");

  if (stopped(s)) return;
  std::string title = ad.title;
  // A one-character title is asked for again. A stop also ends the loop, and the short title is
  // then already in the ad.
  do {
    edit_card_field(s, title, kCardTitle, kTitleColour, static_cast<int>(kAdTitleWidth));
    ad.title = title;
  } while (title.size() < 2 && !stopped(s));

  if (stopped(s)) return;
  std::string phone = ad.phone;
  edit_card_field(s, phone, kCardPhone, kPhoneColour, static_cast<int>(kAdPhoneWidth));
  // ad.phone still holds the old phone here, so the contact line changes only when the field goes
  // from filled to blank or back.
  const bool was_blank = blank_after_trim(ad.phone);
  const bool is_blank = blank_after_trim(phone);
  if (is_blank && !was_blank) show_contact_line(s);
  if (!is_blank && was_blank) blank_contact_line(s);
  ad.phone = phone;

  if (stopped(s)) return;
  edit_card_field(s, ad.extra, kCardExtra, kExtraColour, static_cast<int>(kAdExtraWidth));

  if (stopped(s)) return;
  edit_card_field(s, ad.price, kCardPrice, kPriceColour, static_cast<int>(kAdPriceWidth));

  if (stopped(s)) return;
  edit_ad_description(s, ad.description);
}

}  // namespace zobek
