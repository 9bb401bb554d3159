// SPDX-License-Identifier: GPL-2.0-or-later
// The one-line editor every input of the door goes through. It types into a
// field that the screen already shows (its text followed by dots for the
// free places, the cursor just behind the text); it echoes, carries the
// last word to the next line when a wrapping line is full, and gives up
// after max_waits silent waits. The ad card, the ad flows, the search
// screen and the message editor all use it.
//
// Editing: Left and Right move the cursor within the text, Home and End go
// to its ends, a typed character is inserted at the cursor, Backspace rubs
// out the character before the cursor and Delete the one under it (the
// rest of the text moving up, a dot taking the freed place). A full field
// refuses an insert with the bell; word wrap happens only when typing at
// the end of the line.
//
// Characters: the blank to "}" and, unless the kit's setting turns them
// off, the CP437 letters and signs (shared/cp437_letters.h), which a UTF-8
// caller types as the characters they stand for. A character the field
// cannot hold (tilde, line drawing, what CP437 has not) is refused with the
// bell, never in silence; a digits-only field ignores all but 0 to 9.
#pragma once

#include <cstdint>
#include <string>

#include "door/session/door_session.h"

namespace zobek {

struct FieldOptions {
  std::string colour = "@X0E";  // sent before every echoed character
  int max_length = 1;           // the field's width (at most 255)
  bool wrap = false;            // word wrap when a character meets a full line
  bool allow_back_out = false;  // Backspace on the empty field ends the input
  bool digits_only = false;
  int max_waits = 6;          // silent waits of 30 seconds that end the input
  bool allow_escape = false;  // Escape on the empty field ends the input
};

// How an input ended.
enum class FieldEnd {
  kEnter,
  kWrapped,    // a character met the full line: carry holds the next line's start
  kBackedOut,  // Backspace on the empty field (allow_back_out)
  kEscaped,    // Escape on the empty field (allow_escape)
  kTimedOut,   // max_waits silent waits in a row (s.input_timed_out is set too)
  kOver,       // the session ended
};

struct FieldResult {
  FieldEnd end = FieldEnd::kOver;
  std::string carry;  // the text that word wrap moves to the next line
};

// Edits text in place where the cursor stands, until Enter, a word wrap, a
// back-out, max_waits silent waits in a row or the end of the session.
// s.input_timed_out is cleared at the start and set by a time-out, for the
// flows that test it with session_over.
//
// Keys typed ahead are kept: a form (the ad card's fields, a date's parts,
// the lines of a text, the search panel) throws them away once, when it is
// shown, and a burst or a paste then fills its fields in order, as typing
// does. Every question whose answer acts throws them away before it asks,
// so that no burst answers one (prompt_keys.h).
FieldResult field_input(DoorSession& s, std::string& text, const FieldOptions& options);

}  // namespace zobek
