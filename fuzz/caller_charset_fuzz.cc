// SPDX-License-Identifier: GPL-2.0-or-later
// The UTF-8 side of the caller's character set, on any bytes a terminal
// may send, split at places taken from the input (split_input.h).
//
// Properties: the decoder gives the same bytes however its input is split,
// down to one byte a read; it never loses or invents an ASCII byte (a
// malformed sequence or a character CP437 lacks becomes kRefusedCharacter,
// the byte that cut a sequence short is kept; the
// C1 CSI and SS3 become ESC "[" and ESC "O" for the key decoder); every
// CP437 text goes out as valid UTF-8 and comes back as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "door/kit/caller_charset.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/markup_checks.h"
#include "fuzz/split_input.h"

namespace zobek::fuzz {
namespace {

// The ASCII bytes but the mark of a refused character.
std::string ascii_of(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (static_cast<uint8_t>(c) < 128 && c != kRefusedCharacter) out.push_back(c);
  }
  return out;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const SplitInput in = split_input(data, size);

  std::string whole;
  Utf8Input().feed(in.stream, &whole);
  std::string cut, bytewise;
  Utf8Input cut_input, bytewise_input;
  for (std::string_view piece : in.pieces) cut_input.feed(piece, &cut);
  for (char c : in.stream) bytewise_input.feed(std::string_view(&c, 1), &bytewise);
  FUZZ_CHECK(cut == whole, "cut: " + shown(cut) + " / whole: " + shown(whole));
  FUZZ_CHECK(bytewise == whole,
             "one byte a read: " + shown(bytewise) + " / whole: " + shown(whole));
  // The C1 CSI and SS3 characters come out as their 7-bit forms.
  std::string with_c1 = replaced(replaced(in.stream, "\xc2\x9b", "\x1b["), "\xc2\x8f", "\x1bO");
  FUZZ_CHECK(ascii_of(whole) == ascii_of(with_c1),
             "ASCII " + shown(ascii_of(whole)) + " of " + shown(in.stream));

  // The input as CP437 text: out as UTF-8 and back.
  const std::string utf8 = utf8_of_cp437(in.stream);
  FUZZ_CHECK(valid_utf8(utf8), "CP437 " + shown(in.stream) + " gave " + shown(utf8));
  std::string back;
  Utf8Input().feed(utf8, &back);
  FUZZ_CHECK(back == in.stream, "CP437 " + shown(in.stream) + " came back as " + shown(back));
  return 0;
}
