// The two-digit category prompt of the ad screens, built on the field
// editor, and the clearing of the prompt's texts in the menu panel.
#pragma once

#include <cstdint>

#include "door/session/door_session.h"

namespace zobek {

// The category prompt: a two-digit field at x, y that asks again until the
// entry is empty or names a category that has a name (0 and 00 ask again,
// like 21). Returns 1..20, or 0 (Enter on the empty field, time-out, session
// over). With show_leading_zero a single digit is shown again as 07.
int16_t category_input(DoorSession& s, int x, int y, bool show_leading_zero);

// Blanks the title, the category prompt and the hint line that the ad
// screens write into the main screen's menu panel.
void clear_category_prompt(DoorSession& s);

}  // namespace zobek
