// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/splash.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/fake_platform.h"
#include "tests/harness/screen_assert.h"
#include "utility/compact/panel_layout.h"

namespace zobek::test {
namespace {

// In these codes the first hex digit is the background and the second the foreground, so all four
// are on black.
constexpr const char* kGreen = "@X02";
constexpr const char* kBrightCyan = "@X0B";
constexpr const char* kCyan = "@X03";
constexpr const char* kBrightWhite = "@X0F";

// The tests pass one-byte glyphs, so n is also the width in columns; zero or less gives an empty
// string.
std::string repeat(const char* glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() {
    // Whatever was on the terminal before goes.
    console.write("\033[1;31mleft over\r\n");
    draw_splash(console);
  }
  const VirtualScreen& screen() const { return console.screen(); }

  // Must stay declared before console, whose initialiser uses it: members are built in declaration
  // order.
  FakePlatform platform;
  UtilityConsole console{platform};
};

TEST_F(SplashTest, TheBackgroundFillsRowsThreeToTwentyThree) {
  for (int y : {1, 2, 24, 25}) EXPECT_EQ(screen().row(y), "") << "row " << y;
  // 76 cells from column 3 end at column 78, which leaves two blank columns on either side.
  for (int y : {3, 12, 13, 23}) EXPECT_SCREEN(screen(), 3, y, repeat("\xB2", 76), kGreen);
  for (int y = 3; y <= 23; ++y) {
    EXPECT_SCREEN(screen(), 1, y, "  ");
    EXPECT_SCREEN(screen(), 79, y, "  ");
  }
  // These four cells cross from the background into the panel frame at column 6, so the colour of
  // column 5 is checked separately.
  EXPECT_SCREEN(screen(), 3, 4, "\xB2\xB2\xB2\xDB", "");
  EXPECT_EQ(screen().colour_code(5, 4), kGreen);
}

TEST_F(SplashTest, UpperPanelFrameBoxAndLines) {
  EXPECT_SCREEN(screen(), 6, 4, "\xDB" + repeat("\xDF", 68) + "\xDB", kBrightCyan);
  EXPECT_SCREEN(screen(), 6, 10, "\xDB" + repeat("\xDC", 68) + "\xDB", kBrightCyan);
  for (int y = 5; y <= 9; ++y) {
    EXPECT_SCREEN(screen(), 6, y, "\xDB", kBrightCyan);
    EXPECT_SCREEN(screen(), 75, y, "\xDB", kBrightCyan);
  }
  EXPECT_SCREEN(screen(), 7, 5, "\xDA" + repeat("\xC4", 66) + "\xBF", kCyan);
  EXPECT_SCREEN(screen(), 7, 9, "\xC0" + repeat("\xC4", 66) + "\xD9", kCyan);
  for (int y = 6; y <= 8; ++y) {
    EXPECT_SCREEN(screen(), 7, y, "\xB3", kCyan);
    EXPECT_SCREEN(screen(), 74, y, "\xB3", kCyan);
  }
  EXPECT_SCREEN(screen(), 8, 7, std::string(27, ' ') + "Version 1.0." + std::string(27, ' '));
  EXPECT_SCREEN(screen(), 35, 7, "Version 1.0.", kBrightWhite);
  EXPECT_EQ(screen().cell(40, 7).bg, 0);
  // Maker and title centred between columns 8 and 73.
  const std::string maker = kSplashMakerLine, title = kSplashTitleLine;
  // The division rounds down, so an odd spare column falls on the right. A 12-character text would
  // start at 8 + 54 / 2 = 35, like the version line.
  EXPECT_SCREEN(screen(), 8 + (66 - static_cast<int>(maker.size())) / 2, 6, maker, kBrightWhite);
  EXPECT_SCREEN(screen(), 8 + (66 - static_cast<int>(title.size())) / 2, 8, title, kBrightWhite);
  EXPECT_NE(title.find("ZOBEKUTL"), std::string::npos);
}

// The shadow is the panel moved two columns right and one row down: columns 6 to 75 become 8 to
// 77, and column 78 is background again.
TEST_F(SplashTest, UpperPanelShadow) {
  EXPECT_SCREEN(screen(), 76, 4, "\xB2\xB2", kGreen);
  for (int y = 5; y <= 10; ++y) EXPECT_SCREEN(screen(), 76, y, "\xB0\xB0\xB2", kGreen);
  EXPECT_SCREEN(screen(), 3, 11, repeat("\xB2", 5) + repeat("\xB0", 70) + "\xB2", kGreen);
}

TEST_F(SplashTest, LowerPanelWithRulerAndScale) {
  EXPECT_SCREEN(screen(), 13, 14, "\xDB" + repeat("\xDF", 54) + "\xDB", kBrightCyan);
  EXPECT_SCREEN(screen(), 13, 21, "\xDB" + repeat("\xDC", 54) + "\xDB", kBrightCyan);
  EXPECT_SCREEN(screen(), 14, 15, "\xDA" + repeat("\xC4", 52) + "\xBF", kCyan);
  EXPECT_SCREEN(screen(), 14, 20, "\xC0" + repeat("\xC4", 52) + "\xD9", kCyan);
  for (int y = 16; y <= 19; ++y) {
    EXPECT_SCREEN(screen(), 13, y, "\xDB", kBrightCyan);
    EXPECT_SCREEN(screen(), 14, y, "\xB3", kCyan);
    EXPECT_SCREEN(screen(), 67, y, "\xB3", kCyan);
    EXPECT_SCREEN(screen(), 68, y, "\xDB", kBrightCyan);
  }
  EXPECT_SCREEN(screen(), 15, 16, std::string(52, ' '));
  EXPECT_SCREEN(screen(), 15, 17, std::string(52, ' '));
  std::string ruler = "\xDA";
  // tick is the screen column of each tee: the corner is at 15 and four dashes follow, so the
  // first tee lands on 20. Nine rounds give 45 cells, and with both ends the ruler fills all 52.
  for (int tick = 20; tick <= 60; tick += 5) ruler += repeat("\xC4", 4) + "\xC2";
  ruler += repeat("\xC4", 4) + "\xBF ";
  EXPECT_SCREEN(screen(), 15, 18, ruler, kBrightWhite);
  EXPECT_SCREEN(screen(), 15, 19, kProgressScale, kBrightWhite);
  // Spelled out because the check above would follow any change to the constant. The tens start
  // under the tees, 10 at column 20 and 90 at 60.
  EXPECT_SCREEN(screen(), 15, 19, "0    10   20   30   40   50   60   70   80   90  100");
}

TEST_F(SplashTest, LowerPanelShadow) {
  EXPECT_SCREEN(screen(), 69, 14, "\xB2\xB2", kGreen);
  for (int y = 15; y <= 21; ++y) EXPECT_SCREEN(screen(), 69, y, "\xB0\xB0\xB2", kGreen);
  // This bottom shadow starts three columns in, not two as under the upper panel: 55 cells, from
  // 16 to 70.
  EXPECT_SCREEN(screen(), 13, 22, "\xB2\xB2\xB2" + repeat("\xB0", 55) + "\xB2", kGreen);
}

TEST_F(SplashTest, EndsWithTheColoursReset) {
  // The fixture left bright red active before drawing, so this fails unless the splash resets it.
  // The cursor has moved past the x, hence the minus one.
  console.write("x");
  EXPECT_EQ(screen().colour_code(screen().where_x() - 1, screen().where_y()), "@X07");
}

}  // namespace
}  // namespace zobek::test
