// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/cp437_letters.h"

#include <array>

namespace zobek {

namespace {

// Lower case, upper case.
constexpr uint8_t kCasePairs[][2] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
    {0xE5, 0xE4},  // σ Σ
};

const std::array<uint8_t, 256>& fold_table() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c)
      t[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 'A');
    for (const auto& pair : kCasePairs) t[pair[0]] = pair[1];
    return t;
  }();
  return table;
}

}  // namespace

bool is_cp437_letter_or_sign(uint8_t c) { return (c >= 128 && c <= 175) || (c >= 224 && c <= 254); }

uint8_t fold_letter_case(uint8_t c) { return fold_table()[c]; }

std::string folded_letter_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(fold_letter_case(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace zobek
