#include "utility/compact/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/fake_platform.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

constexpr const char* kRed = "@X0C";
constexpr const char* kWhite = "@X0F";

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() { clear_panel(console); }

  const VirtualScreen& screen() const { return console.screen(); }

  // Dots on row 17 from column 15.
  int dots() const {
    int n = 0;
    while (n < 52 && screen().cell(15 + n, 17).ch == '.') ++n;
    return n;
  }

  // The labels of the scale that are red, as "0 10 20".
  std::string red_labels() const {
    std::string red;
    for (int j = 0; j <= 50; j += 5) {
      const int x = j == 50 ? 64 : 15 + j;
      if (screen().colour_code(x, 19) != kRed) continue;
      if (!red.empty()) red += " ";
      red += std::to_string(2 * j);
    }
    return red;
  }

  FakePlatform platform;
  UtilityConsole console{platform};
};

TEST_F(ProgressTest, FourRecordsDrawThirteenTwentyFiveThirtyEightAndFiftyDots) {
  ProgressState state;
  progress_start(console, state, 4);
  EXPECT_EQ(red_labels(), "0");
  EXPECT_EQ(dots(), 0);

  const struct {
    int dots;
    const char* red;
  } steps[] = {{13, "0 10 20"},
               {25, "0 10 20 30 40"},
               {38, "0 10 20 30 40 50 60 70"},
               {50, "0 10 20 30 40 50 60 70 80 90"}};
  for (const auto& step : steps) {
    progress_step(console, state);
    EXPECT_EQ(state.bar_position, step.dots);
    EXPECT_EQ(dots(), step.dots);
    EXPECT_EQ(red_labels(), step.red) << "after " << step.dots << " dots";
  }
  EXPECT_SCREEN(screen(), 15, 17, std::string(50, '.'), kRed);
  // Each label is rewritten whole, in red, over its own place on the scale.
  EXPECT_SCREEN(screen(), 15, 19, "0    10   20   30   40   50   60   70   80   90", kRed);
  EXPECT_SCREEN(screen(), 64, 19, "100", kWhite);

  progress_finish(console);
  EXPECT_EQ(dots(), 51);
  EXPECT_EQ(red_labels(), "0 10 20 30 40 50 60 70 80 90 100");
  EXPECT_EQ(platform.clock.slept_ms, 2000);
  EXPECT_SCREEN(platform.console.shown, 64, 19, "100", kRed);
}

TEST_F(ProgressTest, ALabelTurnsRedWithTheDotAboveItsTick) {
  ProgressState state;
  progress_start(console, state, 50);
  for (int i = 0; i < 5; ++i) progress_step(console, state);
  EXPECT_EQ(red_labels(), "0");
  progress_step(console, state);  // the sixth dot, above the tick of 10
  EXPECT_EQ(red_labels(), "0 10");
}

TEST_F(ProgressTest, OneRecordDrawsTheWholeBar) {
  ProgressState state;
  progress_start(console, state, 1);
  progress_step(console, state);
  EXPECT_EQ(dots(), 50);
  EXPECT_EQ(red_labels(), "0 10 20 30 40 50 60 70 80 90");
  progress_finish(console);
  EXPECT_EQ(dots(), 51);
}

TEST_F(ProgressTest, AStepThatAddsNoDotDrawsNothing) {
  ProgressState state;
  progress_start(console, state, 200);
  progress_step(console, state);  // 0.25 of a dot
  EXPECT_EQ(dots(), 0);
  progress_step(console, state);  // 0.5: taken to 1
  EXPECT_EQ(dots(), 1);
  progress_step(console, state);
  EXPECT_EQ(dots(), 1);
}

TEST_F(ProgressTest, ClearPanelBlanksTheTitleAndBarAndWhitensTheScale) {
  ProgressState state;
  console.move_to(28, 16);
  console.write("\033[0;1;34mUpdating Ad Database #05");
  progress_start(console, state, 2);
  progress_step(console, state);
  clear_panel(console);
  EXPECT_SCREEN(screen(), 15, 16, std::string(52, ' '));
  EXPECT_SCREEN(screen(), 15, 17, std::string(52, ' '));
  EXPECT_SCREEN(screen(), 15, 19, kProgressScale, kWhite);
}

TEST_F(ProgressTest, TheSpinnerTurnsEveryPeriodCalls) {
  console.write("\033[0;1;37m");
  int counter = 1;
  auto spin = [&](int calls) {
    for (int i = 0; i < calls; ++i) spinner_step(console, 3, counter, 30);
    return screen().text(18, 17, 1);
  };
  EXPECT_EQ(spin(29), " ");
  EXPECT_EQ(spin(1), "|");
  EXPECT_EQ(spin(29), "|");
  EXPECT_EQ(spin(1), "/");
  EXPECT_EQ(spin(30), "-");
  EXPECT_EQ(spin(30), "\\");
  EXPECT_EQ(spin(29), "\\");
  EXPECT_EQ(spin(1), "|");  // after 150 calls: round again
  EXPECT_EQ(screen().colour_code(18, 17), kWhite);
  EXPECT_EQ(spin(30), "/");
}

TEST_F(ProgressTest, TheSpinnerSitsRightOfTheLastDot) {
  ProgressState state;
  progress_start(console, state, 4);
  progress_step(console, state);
  for (int i = 0; i < 20; ++i) {
    spinner_step(console, state.bar_position, state.spinner_counter, 20);
  }
  EXPECT_SCREEN(screen(), 15, 17, std::string(13, '.') + "|");
}

}  // namespace
}  // namespace zobek::test
