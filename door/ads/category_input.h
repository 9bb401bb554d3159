// SPDX-License-Identifier: GPL-2.0-or-later
// The two-digit category prompt of the ad screens, built on the field
// editor, and the clearing of the prompt's texts in the menu panel.
#pragma once

#include <cstdint>

#include "door/session/door_session.h"

namespace zobek {

// A run of text in the menu panel, and the blanks that cover it.
struct PanelRun {
  int x;
  int y;
  int width;
};

// Where placing, editing and deleting an ad ask for the category in the
// main screen's menu panel. Each screen's title starts at a column of its
// own; the title run covers the widest of them.
struct CategoryPromptLayout {
  PanelRun title;
  PanelRun label;  // "C ategory : " and the two-digit field behind it
  PanelRun hint;
  int field_x;
};
inline constexpr CategoryPromptLayout kCategoryPrompt{{55, 3, 12}, {53, 8, 15}, {44, 14, 34}, 65};
inline constexpr const char* kCategoryLabel = "@X0FC @X0Eategory : ";
inline constexpr const char* kCategoryHint = "@X0FCategory (1-20) .... Enter to QUIT";

// Blanks the menu texts, shows the title at title_x (row 3), the label and
// the hint, and asks for the category without a leading zero.
int16_t ask_category(DoorSession& s, int title_x, const char* title);
// The same prompt without the question.
void show_category_prompt(DoorSession& s, int title_x, const char* title);

// The category prompt: a two-digit field at x, y that asks again until the
// entry is empty or names a category that has a name (0 and 00 ask again,
// like 21). Returns 1..20, or 0 (Enter on the empty field, time-out, session
// over). With show_leading_zero a single digit is shown again as 07.
int16_t category_input(DoorSession& s, int x, int y, bool show_leading_zero);

// Blanks the title, the category prompt and the hint line that the ad
// screens write into the main screen's menu panel.
void clear_category_prompt(DoorSession& s);

}  // namespace zobek
