// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437, the PC's character set, in Unicode: the door's screens are
// drawn in it and a UTF-8 terminal needs each code as its glyph.
#include "platform/cp437.h"

#include <string>

#include "platform/virtual_screen.h"

namespace zobek {

namespace {

// Codes 0..31 and 127 are controls on the wire, but a PC shows glyphs for
// them when they are in its screen memory; 0 is a blank.
constexpr char16_t kLow[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Codes 128..255.
constexpr char16_t kHigh[129] =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩"
    u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

static_assert(sizeof kHigh / sizeof kHigh[0] == 129, "128 glyphs and the terminator");

std::string encode(char16_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

}  // namespace

std::string cp437_to_utf8(uint8_t code) {
  if (code < 32) return encode(kLow[code]);
  if (code == 127) return encode(u'\u2302');
  if (code < 128) return std::string(1, static_cast<char>(code));
  return encode(kHigh[code - 128]);
}

}  // namespace zobek
