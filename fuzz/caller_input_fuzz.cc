// SPDX-License-Identifier: GPL-2.0-or-later
// The decoder of the caller's bytes into the door's keys.
//
// Read as a key script (key_script.h), the input gives the bytes of keys
// and what they are: each escape sequence is one key and no byte of it, a
// letter above all, is a key: Left, Right, Home and End (final D, C, H, F)
// and the VT220 forms ESC "[" n "~" of Home, End and Delete are the editing
// keys, every other sequence is a key without a character
// (kNoCharacterKey); the
// Escape key is 27; Enter is one 13 whichever line end the terminal sends
// (CR, CR LF, CR NUL, LF); DEL is Backspace; a 255, which the kit uses for
// "no key in time", is dropped; every other byte is a key of its own; the
// last cursor-position report is kept for the kit.
// Read as a split stream (split_input.h), the same raw bytes give the same
// keys however they are cut into reads, down to one byte a read.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "door/kit/caller_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/key_script.h"
#include "fuzz/split_input.h"

namespace zobek::fuzz {
namespace {

// The key of a CSI or SS3 sequence, by the rule above.
uint8_t sequence_key(const std::string& sequence) {
  if (sequence.empty()) return kNoCharacterKey;
  const char f = sequence.back();
  if (f == 'D') return kLeftKey;
  if (f == 'C') return kRightKey;
  if (f == 'H') return kHomeKey;
  if (f == 'F') return kEndKey;
  if (f != '~' || sequence[0] != '[') return kNoCharacterKey;
  const std::string parameters = sequence.substr(1, sequence.size() - 2);
  const std::string number = parameters.substr(0, parameters.find(';'));
  if (number == "1" || number == "7") return kHomeKey;
  if (number == "4" || number == "8") return kEndKey;
  if (number == "3") return kDeleteKey;
  return kNoCharacterKey;
}

// The keys the events stand for, by the rules above.
std::string expected_keys(const KeyScript& script) {
  std::string keys;
  bool after_cr = false;
  for (const KeyEvent& e : script.events) {
    const bool was_after_cr = after_cr;
    after_cr = false;
    if (e.kind == KeyEvent::kDropped) continue;
    if (e.kind == KeyEvent::kEscape) {
      keys.push_back(27);
      continue;
    }
    if (e.kind == KeyEvent::kSequence) {
      keys.push_back(static_cast<char>(sequence_key(e.sequence)));
      continue;
    }
    const uint8_t b = e.byte;
    if (b == 255 || (was_after_cr && (b == '\n' || b == '\0'))) continue;
    if (b == '\r') after_cr = true;
    keys.push_back(b == '\n' ? '\r' : b == 127 ? '\b' : static_cast<char>(b));
  }
  return keys;
}

void check_script(const uint8_t* data, size_t size) {
  // A 255 never reaches the decoder's sequences: it is dropped first.
  const KeyScript script = build_key_script(data, size, std::string("\r\n\t\x01\x7f\x80\xe9", 7));
  CallerInput whole;
  check_decoded(script, whole, expected_keys(script));
  int row = 0, col = 0;
  const bool reported = whole.take_cursor_report(&row, &col);
  FUZZ_CHECK(reported == script.reported && (!reported || (row == script.row && col == script.col)),
             "cursor report " + std::to_string(row) + ";" + std::to_string(col));
}

void check_split(const uint8_t* data, size_t size) {
  const SplitInput in = split_input(data, size);
  std::deque<uint8_t> whole, cut, bytewise;
  CallerInput whole_input, cut_input, bytewise_input;
  whole_input.feed(in.stream, &whole);
  for (std::string_view piece : in.pieces) cut_input.feed(piece, &cut);
  for (char c : in.stream) bytewise_input.feed(std::string_view(&c, 1), &bytewise);
  for (CallerInput* input : {&whole_input, &cut_input, &bytewise_input}) {
    input->pause(input == &whole_input ? &whole : input == &cut_input ? &cut : &bytewise);
  }
  FUZZ_CHECK(cut == whole, "cut: " + shown(keys_of(cut)) + " / whole: " + shown(keys_of(whole)));
  FUZZ_CHECK(bytewise == whole,
             "one byte a read: " + shown(keys_of(bytewise)) + " / whole: " + shown(keys_of(whole)));
  for (uint8_t k : whole) {
    FUZZ_CHECK(k != 255 && k != '\n' && k != 127, "key " + std::to_string(k));
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zobek::fuzz::check_script(data, size);
  zobek::fuzz::check_split(data, size);
  return 0;
}
