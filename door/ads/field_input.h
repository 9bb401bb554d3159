// The one-line editor every input of the door goes through, and the
// two-digit category prompt built on it. The editor types into a field that
// the screen already shows (its text followed by dots for the free places,
// the cursor just behind the text); it echoes, rubs out with Backspace,
// carries the last word to the next line when a wrapping line is full, and
// gives up after max_waits silent waits. The ad card, the ad flows, the
// search screen and the message editor all use it.
#pragma once

#include <cstdint>
#include <string>

#include "door/frame/door_session.h"

namespace zobek {

struct FieldOptions {
  std::string colour = "@X0E";  // sent before every echoed character
  int max_length = 1;           // the field's width (at most 255)
  bool wrap = false;            // word wrap when a character meets a full line
  bool allow_back_out = false;  // Backspace on the empty field ends the input
  bool digits_only = false;
  int max_waits = 6;  // silent waits of 30 seconds that end the input
};

// Edits text in place where the cursor stands, until Enter, a word wrap, a
// back-out, max_waits silent waits in a row (s.input_timed_out is then set)
// or the end of the session. carry receives the text that word wrap moves to
// the next line; backed_out is set by a back-out. Both are only ever set:
// callers reset them before each call. Keys typed ahead are dropped first.
void field_input(DoorSession& s, std::string& text, const FieldOptions& options, std::string& carry,
                 bool& backed_out);

// The category prompt: a two-digit field at x, y that asks again until the
// entry is empty or names a category that has a name (0 and 00 ask again,
// like 21). Returns 1..20, or 0 (Enter on the empty field, time-out, session
// over). With show_leading_zero a single digit is shown again as 07.
int16_t category_input(DoorSession& s, int x, int y, bool show_leading_zero);

// Blanks the title, the category prompt and the hint line that the ad
// screens write into the main screen's menu panel.
void clear_category_prompt(DoorSession& s);

}  // namespace zobek
