// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's bytes on their way to the door's keys, kept in a state
// machine between reads (a sequence or a line end may be split across
// them):
// - Enter: callers' terminal programs end a line with CR, CR LF, CR NUL or a
//   bare LF; the door gets one 13 whichever it is.
// - Backspace: DEL (127), what today's terminals send for the Backspace key,
//   is 8, as Ctrl-H is.
// - Cursor, editing and function keys come as escape sequences
//   (escape_parser.h); each is one key. Left, Right, Home, End and Delete
//   are the editing keys below, which the field editor moves and rubs out
//   with; every other one is kNoCharacterKey: the caller pressed a key (so
//   he is there), but it types nothing and is no menu letter. An Escape
//   that nothing continues is 27.
// - A 255 is dropped: the kit reports "no key in time" as 255, and no field
//   takes that byte, so a caller who sends it must not end the door's
//   prompts as six silent waits would.
// Every other byte, NUL included, passes unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "door/kit/escape_parser.h"

namespace zobek {

// A key that has no character: a cursor, editing or function key of the
// caller's terminal. No prompt of the door takes it.
inline constexpr uint8_t kNoCharacterKey = 0x1F;

// The editing keys, as the caller's terminal sends them (ESC "[D", ESC "OD",
// ESC "[1~", ...). Each has the control code that stands for it on a
// terminal without those keys: ^S and ^D move left and right, ^A and ^E go
// to the start and the end, ^G rubs out the character under the cursor.
inline constexpr uint8_t kLeftKey = 0x13;
inline constexpr uint8_t kRightKey = 0x04;
inline constexpr uint8_t kHomeKey = 0x01;
inline constexpr uint8_t kEndKey = 0x05;
inline constexpr uint8_t kDeleteKey = 0x07;
// Page Up (ESC "[5~"): a list of ads goes back a page with it, as with P.
// ^R stands for it on a terminal without it.
inline constexpr uint8_t kPageUpKey = 0x12;

class CallerInput {
 public:
  // Appends the keys the bytes make to *keys.
  void feed(std::string_view bytes, std::deque<uint8_t>* keys);
  // Nothing came for the kit's pause after an ESC: it is the Escape key.
  void pause(std::deque<uint8_t>* keys);
  bool holds_escape() const { return parser_.holds_escape(); }
  bool in_sequence() const { return parser_.in_sequence(); }

  // The last cursor-position report that came (ESC "[" row ";" col "R"),
  // which is also one kNoCharacterKey among the keys; false when none came
  // since the last call.
  bool take_cursor_report(int* row, int* col);

 private:
  void key_of(const EscapeEvent& event, std::deque<uint8_t>* keys);

  EscapeParser parser_;
  std::vector<EscapeEvent> events_;
  // The last byte was a CR: one LF or NUL after it belongs to it.
  bool after_cr_ = false;
  bool have_report_ = false;
  int report_row_ = 0;
  int report_col_ = 0;
};

}  // namespace zobek
