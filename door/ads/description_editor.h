// SPDX-License-Identifier: GPL-2.0-or-later
// The six description lines of an ad as the caller types them on the ad
// card: line by line at rows 15 to 20, the unfinished word carried to the
// next line when a line is full, Backspace on an empty line going back to
// the line before, Enter on an empty line ending the description. Editing an
// existing ad also asks first whether to write a new description, edit the
// old one or skip it, and closes the gap an emptied line leaves. Used by
// placing an ad and by the ad card editor.
#pragma once

#include <array>
#include <string>

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

using DescriptionLines = std::array<std::string, kAdDescriptionLines>;

enum class DescriptionMode {
  // A new ad: the lines behind the current one are always empty, so there
  // is no gap to close, and line 1 cannot be backed out of.
  kNewAd,
  // An ad that has lines already: an emptied line closes its gap.
  kExistingAd,
};

// Edits the lines from line 1 until Enter on an empty line, Enter or a
// word wrap on line 6, silence or the end of the session. The lines keep
// what was typed. The hint of the prompt row is the caller's to show and
// blank.
void edit_description_lines(DoorSession& s, DescriptionLines& lines, DescriptionMode mode);

// Line i (1..6), which has just been emptied, is closed up: every following
// line with text moves up by one and is shown at its new row; the last line
// that moved (or i itself when none did) is emptied and, unless it is line
// 1, its row reset to sixty dots.
void close_description_gap(Kit& kit, DescriptionLines& lines, int i);

// The description step of the ad card editor: the new / edit / skip
// question when line 1 has text, the line editing, and the prompt row
// blanked afterwards.
void edit_ad_description(DoorSession& s, DescriptionLines& lines);

}  // namespace zobek
