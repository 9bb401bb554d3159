// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/caller_name.h"

#include <cstdint>

#include "shared/cp437_letters.h"

namespace zobek {

namespace {

constexpr uint8_t kEsc = 0x1b;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kCsi8 = 0x9b;
constexpr uint8_t kSt8 = 0x9c;

// Bytes 128..159 are CP437 letters (Ç ü é ... É Æ ... Ü), which a name
// keeps; only the two that no name needs, ¢ and ¥, are taken for what an
// 8-bit terminal would make of them: the CSI and OSC introducers.
bool is_control(uint8_t c) { return c < 32 || c == 127; }

// The 8-bit introducer of a string sequence (OSC), which runs to BEL or ST.
bool opens_string_8(uint8_t c) { return c == 0x9d; }
bool opens_string_7(uint8_t c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

// The index behind a control sequence whose parameters start at i: its
// parameter and intermediate bytes (32..63 and 32..47) and the final byte
// (64..126). A sequence cut by the end of the text or by another control
// byte ends there.
size_t behind_csi(std::string_view s, size_t i) {
  while (i < s.size()) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    if (c >= 64 && c <= 126) return i + 1;
    if (c < 32 || c > 63) return i;
    ++i;
  }
  return i;
}

// The index behind a string sequence whose body starts at i: BEL, the
// 8-bit ST or ESC \ ends it; without an end it runs to the end of the text.
size_t behind_string(std::string_view s, size_t i) {
  while (i < s.size()) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    if (c == kBel || c == kSt8) return i + 1;
    if (c == kEsc) return i + 1 < s.size() && s[i + 1] == '\\' ? i + 2 : i + 1;
    ++i;
  }
  return i;
}

std::string_view trimmed_view(std::string_view s) {
  while (!s.empty() && static_cast<uint8_t>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<uint8_t>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string clean_caller_name(std::string_view raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    const uint8_t c = static_cast<uint8_t>(raw[i]);
    if (c == kEsc) {
      if (i + 1 >= raw.size()) break;
      const uint8_t next = static_cast<uint8_t>(raw[i + 1]);
      if (next == '[')
        i = behind_csi(raw, i + 2);
      else if (opens_string_7(next))
        i = behind_string(raw, i + 2);
      else
        i += is_control(next) ? 1 : 2;
    } else if (c == kCsi8) {
      i = behind_csi(raw, i + 1);
    } else if (opens_string_8(c)) {
      i = behind_string(raw, i + 1);
    } else {
      if (!is_control(c)) out.push_back(static_cast<char>(c));
      ++i;
    }
  }
  return std::string(trimmed_view(out));
}

std::string caller_key(std::string_view name) { return folded_letter_case(trimmed_view(name)); }

bool same_caller(std::string_view a, std::string_view b) {
  a = trimmed_view(a);
  b = trimmed_view(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold_letter_case(static_cast<uint8_t>(a[i])) !=
        fold_letter_case(static_cast<uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace zobek
