// SPDX-License-Identifier: GPL-2.0-or-later
// The six-line text editor of the door's cards: an ad's description and a
// message are both typed line by line at the card's text rows, the
// unfinished word carried to the next line when a line is full, Backspace
// on an empty line going back to the line before, Enter on an empty line
// ending the text. When existing text is edited, an emptied line closes its
// gap. Keys typed ahead go on from line to line, so a pasted text, its line
// breaks included, fills the lines as typing does; what is left when the
// text ends is thrown away with a bell. Each card passes the place and
// colour of its text rows.
#pragma once

#include <array>
#include <string>

#include "door/session/door_session.h"

namespace zobek {

inline constexpr int kTextLineCount = 6;
inline constexpr int kTextLineWidth = 60;

using TextLines = std::array<std::string, kTextLineCount>;

// Line i (1..6) stands at column x of row first_row + i - 1, typed in colour.
struct TextLinesPlace {
  int x;
  int first_row;
  const char* colour;
};

enum class TextLinesMode {
  // New text: the lines behind the current one are always empty, so there
  // is no gap to close, and line 1 cannot be backed out of.
  kNewText,
  // Text that has lines already: an emptied line closes its gap.
  kExistingText,
};

// Edits the lines from line 1 until Enter on an empty line, Enter or a
// word wrap on line 6, silence or the end of the session. The lines keep
// what was typed. The hint of the prompt row is the caller's to show and
// blank.
void edit_text_lines(DoorSession& s, TextLines& lines, TextLinesMode mode,
                     const TextLinesPlace& place);

// Line i (1..6), which has just been emptied, is closed up: every following
// line with text moves up by one and is shown at its new row; the last line
// that moved (or i itself when none did) is emptied and, unless it is line
// 1, its row reset to sixty dots.
void close_text_gap(Kit& kit, TextLines& lines, int i, const TextLinesPlace& place);

// "@X0F" and n dots: the free places of a text row.
std::string white_dots(size_t n);

}  // namespace zobek
