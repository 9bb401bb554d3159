// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/caller_charset.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace zobek {

namespace {

// The UTF-8 forms of CP437 128..255, index 0 for 128.
const std::array<std::string, 128>& high_forms() {
  static const std::array<std::string, 128> forms = [] {
    std::array<std::string, 128> f;
    for (int c = 128; c <= 255; ++c) f[c - 128] = cp437_to_utf8(static_cast<uint8_t>(c));
    return f;
  }();
  return forms;
}

// The length of the sequence a lead byte opens; 0 for a byte that opens
// none (a continuation byte, an overlong lead, beyond U+10FFFF).
size_t sequence_length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// U+009B and U+008F, which a terminal may send for ESC "[" and ESC "O".
constexpr std::string_view kC1Csi = "\xc2\x9b";
constexpr std::string_view kC1Ss3 = "\xc2\x8f";

}  // namespace

std::string utf8_of_cp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b < 128)
      out.push_back(c);
    else
      out += high_forms()[b - 128];
  }
  return out;
}

void Utf8Input::feed(std::string_view bytes, std::string* out) {
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (!pending_.empty()) {
      if ((b & 0xC0) == 0x80) {
        pending_.push_back(c);
        if (pending_.size() < needed_) continue;
        // The C1 introducers of a key's sequence go on in their 7-bit
        // form, which the key decoder reads.
        if (pending_ == kC1Csi || pending_ == kC1Ss3) {
          out->push_back('\x1b');
          out->push_back(pending_ == kC1Csi ? '[' : 'O');
          pending_.clear();
          continue;
        }
        // Low glyphs (the smileys of codes 1..31) stay out: as bytes they
        // are control keys.
        const auto& forms = high_forms();
        char held = kRefusedCharacter;
        for (size_t i = 0; i < forms.size(); ++i) {
          if (forms[i] == pending_) {
            held = static_cast<char>(128 + i);
            break;
          }
        }
        out->push_back(held);
        pending_.clear();
        continue;
      }
      // Cut short: refused, and the byte starts afresh.
      pending_.clear();
      out->push_back(kRefusedCharacter);
    }
    if (b < 128) {
      out->push_back(c);
    } else if (size_t n = sequence_length(b); n > 0) {
      pending_.push_back(c);
      needed_ = n;
    } else {
      out->push_back(kRefusedCharacter);  // a stray continuation, an overlong lead
    }
  }
}

}  // namespace zobek
