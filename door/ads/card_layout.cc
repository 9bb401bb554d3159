// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/card_layout.h"

#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"
#include "shared/date_format.h"

namespace zobek {

void show_card_prompt(Kit& kit, const CardPrompt& prompt) {
  kit.goto_xy(prompt.x, kCardPromptRow);
  kit.display_macros(prompt.text);
}

void blank_card_prompt(Kit& kit, const CardPrompt& prompt) {
  show_blanks(kit, prompt.blank_x, kCardPromptRow, prompt.blank_width);
}

void draw_card_category(DoorSession& s, int category) {
  // Checked before the table is indexed, since the category comes from a stored ad.
  if (category < 1 || category > kCategoryCount) return;
  const Category& c = s.categories[category];
  s.kit.goto_xy(kCardCategory.x, kCardCategory.y);
  s.kit.display_macros(c.colour);
  s.kit.display_macros(c.name);
}

void draw_card_date(DoorSession& s, const std::string& date) {
  Kit& kit = s.kit;
  kit.goto_xy(kCardDate.x, kCardDate.y);
  kit.display_macros(kDateColour);
  // In the board's date format; a damaged date as it stands, and never
  // taken for colour codes.
  kit.display(format_date(date, kit.config().date_format));
}

void show_contact_line(DoorSession& s) {
  s.kit.goto_xy(kCardContact.x, kCardContact.y);
  s.kit.display_macros(kContactLine);
}

void blank_contact_line(DoorSession& s) {
  show_blanks(s.kit, kCardContact.x, kCardContact.y, kContactLineWidth);
}

FieldEnd edit_card_field(DoorSession& s, std::string& text, CardPlace place,
                         std::string_view colour, int width, bool allow_escape) {
  s.kit.goto_xy(place.x + static_cast<int>(text.size()), place.y);
  s.kit.display_macros(colour);
  FieldOptions options;
  options.colour = std::string(colour);
  options.max_length = width;
  options.max_waits = kPromptWaits;
  options.allow_escape = allow_escape;
  return field_input(s, text, options).end;
}

}  // namespace zobek
