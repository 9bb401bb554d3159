// SPDX-License-Identifier: GPL-2.0-or-later
// Text helpers shared by the door and the utility: letter case, trimming and
// the number <-> text conversions that the screens and the file readers use.
// Texts are byte strings; only a..z change case, codes 128 and above are
// never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

// Turns a..z into A..Z in place; every other byte unchanged.
void upper_case(std::string& text);
char upper_case_char(char c);
uint8_t upper_case_char(uint8_t c);

// Remove leading / trailing bytes with codes 0..32.
// Whether the two texts are equal when a..z count as A..Z (file names as
// DOS compares them).
bool same_ignoring_case(std::string_view a, std::string_view b);

void trim_left(std::string& text);
void trim_right(std::string& text);

// The number formed by the decimal digits among the first 128 characters of
// the text, every other character skipped; 0 without digits ("12a3" gives
// 123, "-5" gives 5). The three widths wrap as the fixed-width types do.
int32_t number_of_text(std::string_view text);
int16_t number_of_text_s16(std::string_view text);
uint16_t number_of_text_u16(std::string_view text);

// Decimal text of a number, no padding ("-5", "1999"). The numbers shown
// and stored by both programs (years, counts, categories) need at most 8
// characters; a longer value is given in full, never cut, since a number
// with digits dropped would read as a different number.
std::string text_of_number(int64_t n);

// Two decimal digits with a leading zero for 0..9 ("07", "12"); other values
// as text_of_number gives them.
std::string two_digits(int n);

// Decimal digits with leading zeros up to `width` ("007" for 7 and 3), a
// minus sign first for a negative number ("-05"); never cut when longer.
std::string zero_padded(int64_t n, int width);

// Lower-case hexadecimal digits with leading zeros up to `width` ("00ff"
// for 255 and 4); never cut when longer.
std::string hex_digits(uint64_t v, int width);

}  // namespace zobek
