// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/virtual_screen.h"

namespace zobek::test {
namespace {

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    int code;
    const char* utf8;
  } cases[] = {
      {0, " "},    {1, "☺"},         {2, "☻"},    {3, "♥"},    {7, "•"},    {13, "♪"},
      {27, "←"},   {31, "▼"},        {32, " "},   {65, "A"},   {126, "~"},  {127, "⌂"},
      {0x80, "Ç"}, {0x9E, "₧"},      {0xB0, "░"}, {0xB2, "▓"}, {0xB3, "│"}, {0xC4, "─"},
      {0xDA, "┌"}, {0xDB, "█"},      {0xDC, "▄"}, {0xDF, "▀"}, {0xE1, "ß"}, {0xE6, "µ"},
      {0xFE, "■"}, {0xFF, "\u00a0"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_to_utf8(uint8_t(c.code)), c.utf8) << c.code;
}

// Every code but 0 (a blank, like 32) has a glyph of its own, and each is one
// well-formed UTF-8 character.
TEST(Cp437Test, EveryCodeIsOneDistinctCharacter) {
  std::set<std::string> seen;
  // Starts at 1 because code 0 gives the same space as 32 and would count as a repeat.
  for (int code = 1; code < 256; ++code) {
    const std::string g = cp437_to_utf8(uint8_t(code));
    ASSERT_FALSE(g.empty()) << code;
    const auto lead = uint8_t(g[0]);
    // The first byte tells the length: ☺ is E2 98 BA, and E2 falls in the 3-byte range.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    EXPECT_EQ(g.size(), length) << code;
    for (size_t i = 1; i < g.size(); ++i) EXPECT_EQ(uint8_t(g[i]) & 0xC0, 0x80) << code;
    EXPECT_TRUE(seen.insert(g).second) << code << " repeats " << g;
  }
}

}  // namespace
}  // namespace zobek::test
