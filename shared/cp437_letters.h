// SPDX-License-Identifier: GPL-2.0-or-later
// The letters and signs of code page 437 that the records hold besides
// ASCII: the accented Latin letters, ß, the Greek letters and the signs
// around them (£ ¥ ¢ ½ ¼ ¡ ¿ « » µ ...), codes 128 to 175 and 224 to 254.
// The line drawing and block codes between them (176 to 223) and 255 are
// no letters: no field takes them. Letter case, for searches that ignore
// it, pairs the letters CP437 holds in both cases (é É, ü Ü, ñ Ñ, σ Σ ...);
// a letter CP437 has only in one case folds to itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

// 128..175 and 224..254.
bool is_cp437_letter_or_sign(uint8_t c);

// The upper-case form of a..z and of the CP437 letters that have one
// (ç ü é ä å æ ö ñ σ); every other byte unchanged.
uint8_t fold_letter_case(uint8_t c);
// fold_letter_case of every byte.
std::string folded_letter_case(std::string_view text);

}  // namespace zobek
