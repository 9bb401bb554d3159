// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/fake_platform.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

constexpr const char* kRed = "@X0C";
constexpr const char* kWhite = "@X0F";

class ProgressTest : public ::testing::Test {
 protected:
  // Draws the white scale that the label checks rely on; the tests start from this panel.
  ProgressTest() { clear_panel(console); }

  const VirtualScreen& screen() const { return console.screen(); }

  // Dots on row 17 from column 15.
  int dots() const {
    // Stops at the first cell that isn't a dot, so a gap or the spinner ends the count. The limit
    // of 52 is the panel's width, columns 15 to 66.
    int n = 0;
    while (n < 52 && screen().cell(15 + n, 17).ch == '.') ++n;
    return n;
  }

  // The labels of the scale that are red, as "0 10 20".
  std::string red_labels() const {
    std::string red;
    // The bar has 50 dots for 100 percent, so the label at offset j reads 2 * j: offset 5, column
    // 20, is 10. The 100 is one digit wider and starts at column 64, which lets it end at the
    // panel's last column, 66. Only a label's first cell is looked at.
    for (int j = 0; j <= 50; j += 5) {
      const int x = j == 50 ? 64 : 15 + j;
      if (screen().colour_code(x, 19) != kRed) continue;
      if (!red.empty()) red += " ";
      red += std::to_string(2 * j);
    }
    return red;
  }

  FakePlatform platform;
  // Must stay below platform: members are built in the order they are declared, and the console is
  // built on the platform.
  UtilityConsole console{platform};
};

TEST_F(ProgressTest, FourRecordsDrawThirteenTwentyFiveThirtyEightAndFiftyDots) {
  ProgressState state;
  progress_start(console, state, 4);
  EXPECT_EQ(red_labels(), "0");
  EXPECT_EQ(dots(), 0);

  // Each record is worth 50 / 4 = 12.5 dots and halves round up: 12.5 gives 13, 37.5 gives 38. A
  // label is red once the dot over its first digit is drawn, so 13 dots reach 20, at offset 10,
  // but not 30, which needs the sixteenth.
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

  // The steps end at 50 dots, and 100 stays white until this call adds the last dot and turns it
  // red.
  progress_finish(console);
  EXPECT_EQ(dots(), 51);
  EXPECT_EQ(red_labels(), "0 10 20 30 40 50 60 70 80 90 100");
  EXPECT_EQ(platform.clock.slept_ms, 2000);
  // Looks at what the platform was shown, not at the console's own screen: the finished bar must
  // have been sent out, not just drawn in memory.
  EXPECT_SCREEN(platform.console.shown, 64, 19, "100", kRed);
}

TEST_F(ProgressTest, ALabelTurnsRedWithTheDotAboveItsTick) {
  ProgressState state;
  progress_start(console, state, 50);
  // With 50 records each step is one dot. Five dots fill columns 15 to 19, and the 10 begins at
  // column 20.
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
  // One step can pass many labels at once, and all of them must turn red, not just the last one
  // reached.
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
  // Three records come to 0.75 of a dot, which still rounds to the one already drawn.
  progress_step(console, state);
  EXPECT_EQ(dots(), 1);
}

TEST_F(ProgressTest, ClearPanelBlanksTheTitleAndBarAndWhitensTheScale) {
  ProgressState state;
  // Writes a title by hand on row 16, so that clear_panel has something to remove there as well as
  // the dots and red labels below.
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
  // Passed by reference and kept between the calls of spin, so the counts below add up: the marks
  // change on calls 30, 60, 90, 120 and 150. A bar position of 3 puts the spinner in column 15 + 3
  // = 18.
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
  // Twenty calls at a period of 20 are just enough for the first mark. It must land in column 28,
  // right after the 13 dots, without overwriting one.
  for (int i = 0; i < 20; ++i) {
    spinner_step(console, state.bar_position, state.spinner_counter, 20);
  }
  EXPECT_SCREEN(screen(), 15, 17, std::string(13, '.') + "|");
}

// The panel's cells, colours included, for comparing two screens.
std::vector<Cell> panel_cells(const VirtualScreen& screen) {
  std::vector<Cell> cells;
  // Rows 16 to 19 run from the title to the scale, so a stray write between the bar and its labels
  // is caught too.
  for (int y = 16; y <= 19; ++y) {
    for (int x = 15; x <= 66; ++x) cells.push_back(screen.cell(x, y));
  }
  return cells;
}

// A run of records at a time leaves the panel as the same records one by
// one would, from any point of the bar and of the spinner's round.
TEST(ProgressRunsTest, ARunDrawsWhatItsRecordsOneByOneWould) {
  // The cases fall on and around the points where something changes: runs of 19, 20 and 21 at a
  // period of 20, a counter of 80 that ends the round of four marks, and long runs that add many
  // dots at once. In two of them the records go past the total, 990 + 40 of 1000 and 7 of 3, and
  // both ways must still agree.
  const struct {
    int64_t total;   // records in the file
    int64_t before;  // records already read
    int counter;     // the spinner's counter before the run
    int64_t run;
  } cases[] = {
      {4, 0, 1, 1},         {4, 0, 1, 4},
      {4, 1, 5, 2},         {1000, 0, 1, 19},
      {1000, 0, 1, 20},     {1000, 3, 19, 1},
      {1000, 7, 20, 21},    {1000, 100, 60, 60},
      {1000, 0, 80, 1},     {1000, 0, 80, 81},
      {1000, 250, 33, 500}, {1000, 990, 2, 40},
      {100000, 0, 1, 512},  {100000, 512, 13, 6656},
      {3, 0, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "total " << c.total << ", after " << c.before << ", counter "
                                    << c.counter << ", run " << c.run);
    FakePlatform platform;
    // Both consoles share one platform, so the comparison must use each console's own screen and
    // not what the platform was shown.
    UtilityConsole one_by_one{platform}, in_runs{platform};
    ProgressState a, b;
    for (UtilityConsole* console : {&one_by_one, &in_runs}) clear_panel(*console);
    progress_start(one_by_one, a, c.total);
    progress_start(in_runs, b, c.total);
    for (int64_t i = 0; i < c.before; ++i) progress_step(one_by_one, a);
    progress_steps(in_runs, b, c.before);
    // Set only after the records already read, so a run can start at any point of the spinner's
    // round whatever the bar's position.
    a.spinner_counter = b.spinner_counter = c.counter;
    for (int64_t i = 0; i < c.run; ++i) progress_step(one_by_one, a);
    progress_steps(in_runs, b, c.run);
    // The spinner at the bar as the run left it, as a pass turns it.
    for (int64_t i = 0; i < c.run; ++i)
      spinner_step(one_by_one, a.bar_position, a.spinner_counter, 20);
    spinner_steps(in_runs, b.bar_position, b.spinner_counter, 20, c.run);
    // The state is compared as well as the screen: a wrong record count or spinner counter might
    // not show yet but would change a later step.
    EXPECT_EQ(b.bar_position, a.bar_position);
    EXPECT_EQ(b.records_read, a.records_read);
    EXPECT_EQ(b.spinner_counter, a.spinner_counter);
    EXPECT_TRUE(panel_cells(in_runs.screen()) == panel_cells(one_by_one.screen()))
        << "one by one:\n"
        << one_by_one.screen().dump() << "in runs:\n"
        << in_runs.screen().dump();
  }
}

}  // namespace
}  // namespace zobek::test
