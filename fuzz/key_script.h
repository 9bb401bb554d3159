// SPDX-License-Identifier: GPL-2.0-or-later
// What a terminal sends for the keys a caller or the sysop presses, built
// from a fuzz input token by token together with what each token is, so
// that a key decoder can be held to what it must find without parsing the
// bytes a second way. The bytes come in segments: between two segments the
// kit's pause after an ESC has run out with nothing more.
//
// Tokens (one input byte, with the bytes they take):
//   0xF0 CSI: ESC "[", up to seven parameter or intermediate bytes, a final
//   0xF1 SS3: ESC "O" and a final byte
//   0xF2 the Linux console's F-key: ESC "[[" and a letter
//   0xF3 the Escape key and then a plain "x"
//   0xF4 the Escape key alone at the end of a segment (the pause ends it)
//   0xF5 a sequence cut short by a byte that cannot continue it (a control
//        code, DEL or a code above 127), which is a byte of its own
//   0xF6 a sequence longer than any key, dropped whole
//   0xF7 a cursor-position report: ESC "[" row ";" col "R"
//   0xF8 the end of a segment
//   any other byte but ESC: itself
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace zobek::fuzz {

struct KeyEvent {
  // kDropped: bytes that make no key at all (a sequence too long for one).
  enum Kind { kByte, kEscape, kSequence, kDropped } kind = kByte;
  uint8_t byte = 0;  // kByte
  // kSequence of tokens 0xF0 and 0xF1: the sequence's bytes after the ESC.
  std::string sequence;
};

struct KeyScript {
  std::vector<std::string> segments{std::string()};
  std::vector<KeyEvent> events;
  // The last cursor-position report, when one was sent.
  bool reported = false;
  int row = 0, col = 0;
};

// cut_bytes: the bytes a token 0xF5 may cut a sequence with.
KeyScript build_key_script(const uint8_t* data, size_t size, const std::string& cut_bytes);

std::string keys_of(const std::deque<uint8_t>& keys);

// Feeds the script's segments to `whole` as they come and to a second
// decoder of the kind a byte at a time, with the pause after each segment,
// and checks that both give `expected`. Returns the keys.
template <class Decoder>
std::deque<uint8_t> check_decoded(const KeyScript& script, Decoder& whole,
                                  const std::string& expected) {
  Decoder bytewise;
  std::deque<uint8_t> keys, byte_keys;
  std::string all;
  for (const std::string& segment : script.segments) {
    whole.feed(segment, &keys);
    whole.pause(&keys);
    for (char c : segment) bytewise.feed(std::string_view(&c, 1), &byte_keys);
    bytewise.pause(&byte_keys);
    all += segment;
  }
  FUZZ_CHECK(keys_of(keys) == expected, "keys " + shown(keys_of(keys)) + " of " + shown(all) +
                                            "\nexpected " + shown(expected));
  FUZZ_CHECK(byte_keys == keys, "one byte a read: " + shown(keys_of(byte_keys)));
  return keys;
}

}  // namespace zobek::fuzz
