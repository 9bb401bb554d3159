// SPDX-License-Identifier: GPL-2.0-or-later
// The colour codes the sysop and the door write into texts: "@X" and two
// upper-case hex digits, background then foreground, in the attribute
// numbering of the PC's text screen. The door turns them into ANSI colours,
// the web export into classes of its style sheet.
#pragma once

#include <cstddef>
#include <string_view>

namespace zobek {

// The code at text[pos] as its number (0x0E for "@X0E"); -1 when no code
// stands there.
int colour_code_at(std::string_view text, size_t pos);

}  // namespace zobek
