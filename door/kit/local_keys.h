// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's keys on the local terminal. A function or cursor key arrives
// there as an escape sequence (escape_parser.h); the kit keeps such keys for
// itself and reports each as one 255, as the door expects of the PC
// keyboard's two-code keys. An ESC that nothing continues (the next byte is
// neither "[" nor "O", or none comes within the kit's pause) is the Escape
// key itself (27). A local 227 would read as the kit's session-over key and
// is reported as 255 too. The terminal's Backspace (DEL, 127) is the PC
// keyboard's Backspace, 8.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "door/kit/escape_parser.h"

namespace zobek {

inline constexpr uint8_t kKitKey = 255;

class LocalKeys {
 public:
  // Appends the keys of the bytes to *keys.
  void feed(std::string_view bytes, std::deque<uint8_t>* keys);
  // Nothing came for the kit's pause after an ESC: it is the Escape key.
  void pause(std::deque<uint8_t>* keys);
  bool holds_escape() const { return parser_.holds_escape(); }

 private:
  void keys_of_events(std::deque<uint8_t>* keys);

  EscapeParser parser_;
  std::vector<EscapeEvent> events_;
};

}  // namespace zobek
