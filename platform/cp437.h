// SPDX-License-Identifier: GPL-2.0-or-later
// The CP437 character set as Unicode: the glyphs a PC screen shows for each
// code, used to draw the virtual screen on UTF-8 terminals.
#pragma once

#include <cstdint>
#include <string>

namespace zobek {

// The UTF-8 form of a CP437 code (control codes 1..31 as their glyphs).
std::string cp437_to_utf8(uint8_t code);

}  // namespace zobek
