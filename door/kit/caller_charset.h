// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's character set when his terminal speaks UTF-8. The door, its
// screen files and its data files are CP437 throughout; on the way out every
// byte from 128 to 255 becomes the UTF-8 form of its CP437 character (ANSI
// sequences, being ASCII, pass untouched), and on the way in each UTF-8
// character becomes its CP437 byte. A character CP437 does not hold (the
// euro sign, CJK, emoji, the glyphs of the control codes), and any
// malformed sequence, becomes one kRefusedCharacter: a field never stores
// half of one, and rings the bell for it. The C1 controls CSI and SS3
// become ESC "[" and ESC "O", the 7-bit forms the key decoder reads. The
// input side keeps a sequence split across reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zobek {

// What a character the board cannot hold becomes: a control code that no
// prompt takes, which the field editor refuses with the bell (Ctrl-^ typed
// by a caller counts the same).
inline constexpr char kRefusedCharacter = 0x1E;

// CP437 bytes as UTF-8.
std::string utf8_of_cp437(std::string_view bytes);

class Utf8Input {
 public:
  // Appends the CP437 bytes of the complete characters to *out.
  void feed(std::string_view bytes, std::string* out);

 private:
  std::string pending_;  // the lead and continuation bytes so far
  size_t needed_ = 0;    // the sequence's whole length
};

}  // namespace zobek
