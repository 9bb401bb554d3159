// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/sysop_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace zobek {

namespace {

// Takes a uint8_t because a signed char from 128 up is negative and would pass for a control byte.
bool is_control(uint8_t c) { return c < 32 || c == 127; }

}  // namespace

void append_printable_text(std::string& out, std::string_view text) {
  for (char c : text) {
    if (!is_control(static_cast<uint8_t>(c))) out.push_back(c);
  }
}

void append_sysop_text(std::string& out, std::string_view cp437) {
  for (char c : cp437) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (is_control(code)) continue;
    if (code < 128) {
      out.push_back(c);
    } else {
      out += cp437_to_utf8(code);
    }
  }
}

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_printable_text(out, text);
  return out;
}

std::string sysop_text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  append_sysop_text(out, cp437);
  return out;
}

}  // namespace zobek
