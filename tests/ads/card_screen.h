// SPDX-License-Identifier: GPL-2.0-or-later
// The ad card screen file the ads tests put into the door directory, and
// the dots its fields show.
#pragma once

#include <cstddef>
#include <string>

namespace zobek::test {

inline std::string dots(size_t n) { return std::string(n, '.'); }

// A small ad card screen: "AD CARD" on row 1, labels, and dots at the places
// of the fields (no line feeds, so the kit never pages it).
inline std::string test_card_screen() {
  auto at = [](int x, int y) {
    return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "f";
  };
  std::string card = "\x1b[2J@X07" + at(1, 1) + "AD CARD" + at(1, 7) + "Cat:" + at(1, 10) +
                     "Seller:" + at(1, 11) + "Title:" + at(14, 11) + dots(20) + at(36, 11) +
                     "Phone:" + at(43, 11) + dots(14) + at(58, 11) + "Extra:" + at(64, 11) +
                     dots(5) + at(1, 12) + "Price: $" + at(15, 12) + dots(10) + at(36, 12) +
                     "Date:";
  for (int y = 15; y <= 20; ++y) card += at(8, y) + dots(60);
  return card;
}

// A description row as the card shows it: the text, then dots to 60.
inline std::string row_text(const std::string& text) { return text + dots(60 - text.size()); }

}  // namespace zobek::test
