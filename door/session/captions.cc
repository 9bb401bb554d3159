// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/captions.h"

namespace zobek {

namespace {

constexpr uint16_t kCaptionOffset = 0x2A5B;

// Codes a caption at compile time; the length is part of its type, so a
// wording of the wrong length does not build.
template <size_t N>
consteval std::array<uint16_t, N - 1> coded(const char (&text)[N]) {
  std::array<uint16_t, N - 1> table{};
  for (size_t i = 0; i + 1 < N; ++i) {
    table[i] = static_cast<uint16_t>(static_cast<uint8_t>(text[i]) + kCaptionOffset);
  }
  return table;
}

constexpr std::array<uint16_t, kMenuCaptionLength> kMenuCaption =
    coded("Buy, sell and trade with ZOBEK");
constexpr std::array<uint16_t, kTitleCaptionLength> kTitleCaption = coded("ZOBEK CLASSIFIEDS!");

template <size_t N>
std::string decoded(const std::array<uint16_t, N>& table) {
  std::string text;
  text.reserve(N);
  for (uint16_t value : table) text.push_back(static_cast<char>(value - kCaptionOffset));
  return text;
}

}  // namespace

std::string menu_caption() { return decoded(kMenuCaption); }

std::string title_caption() { return decoded(kTitleCaption); }

}  // namespace zobek
