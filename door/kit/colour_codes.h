// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's text translations: PCBoard colour codes ("@X" and two upper-case
// hex digits, background then foreground) into ANSI colour sequences, and
// the "$NAME$" macros the kit's own messages carry. display_macros and
// display_file use them; display never does. Pure functions and a small
// colour memory, no I/O.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zobek {

// ESC "[0" F(f) B(b) "m" for the code 0xbf: "@X0E" gives ESC "[0;1;33m".
std::string ansi_colour(uint8_t code);

// Translates colour codes and keeps the colour memory of "@X00" (remember
// the current colour, send nothing) and "@XFF" (back to the remembered one)
// from one text to the next. A code not made of "@X" and two upper-case hex
// digits is no code and passes unchanged, so "@x0f" or "@X0g" show as
// typed.
class ColourTranslator {
 public:
  // Appends text to *out with every code turned into its sequence when
  // ansi is set, or removed when it is not.
  void translate(std::string_view text, bool ansi, std::string* out);

 private:
  uint8_t current_ = 0x07;  // the colour a terminal starts with
  uint8_t saved_ = 0x07;
};

struct Macro {
  std::string_view name;  // between the dollars: "TIME" for "$TIME$"
  std::string_view value;
};

// Replaces every "$NAME$" whose NAME is one of the macros; every other "$"
// stays as it is.
std::string expand_macros(std::string_view text, std::initializer_list<Macro> macros);

// The macros available to every display_macros text: colour names that the
// kit's own messages use.
std::string expand_kit_macros(std::string_view text);

}  // namespace zobek
