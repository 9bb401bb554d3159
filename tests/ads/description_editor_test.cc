// SPDX-License-Identifier: GPL-2.0-or-later
// The six description lines of the ad card: gap closing after an emptied
// line, the line editor of new and existing ads, and the new / edit / skip
// question of the card editor.
#include "door/ads/description_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/ads/card_screen.h"
#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

using Lines = DescriptionLines;

// The tests draw up to six lines on rows 15 to 20, script the caller's keys, run the code under
// test and then compare the lines it changed with the rows on the screen. Drawing comes first
// because the editor works on a card that already shows the lines, and the script is filled before
// the edit call that takes its keys from it. Cursor records and screen snapshots placed between
// keys catch the state in the middle of a run. A table drives the gap tests, while the editor and
// question tests spell out their keys.
class DescriptionTest : public SessionTest {
 protected:
  // The description rows of the card with the lines on them.
  void draw(const Lines& lines) {
    for (int i = 1; i <= 6; ++i) draw_field(8, 14 + i, lines[static_cast<size_t>(i - 1)], 60);
  }
  // Rows 15 to 20 as the screen shows them, 60 columns each.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int y = 15; y <= 20; ++y) out.push_back(screen().text(8, y, 60));
    return out;
  }
  // Whole rows are compared, so characters left over behind a shorter line fail a test just as a
  // wrong text does.
  static std::vector<std::string> rows_of(const Lines& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(row_text(line));
    return out;
  }
};

// ---- close_description_gap ---------------------------------------------------

struct GapCase {
  const char* name;
  Lines before;  // line i already emptied, its row showing dots
  // Counted from 1 like the card lines: 2 means before[1], row 16.
  int i;
  Lines after;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of a dump of
// its bytes.
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

const std::vector<GapCase>& gap_cases() {
  static const std::vector<GapCase> cases = {
      {"SecondOfFourMovesTwoUp",
       {"one", "", "three", "four", "", ""},
       2,
       {"one", "three", "four", "", "", ""}},
      {"ThirdOfFiveMovesTwoUp",
       {"one", "two", "", "a longer fourth line", "fifth", ""},
       3,
       {"one", "two", "a longer fourth line", "fifth", "", ""}},
      {"FirstMovesTheRestUp",
       {"", "two", "three", "", "", ""},
       1,
       {"two", "three", "", "", "", ""}},
      {"FirstAloneStaysEmpty", {"", "", "", "", "", ""}, 1, {"", "", "", "", "", ""}},
      {"LastLineHasNothingBehind", {"a", "b", "c", "d", "e", ""}, 6, {"a", "b", "c", "d", "e", ""}},
      {"FourthWithFullTail",
       {"a", "b", "c", "", std::string(60, 'e'), "f"},
       4,
       {"a", "b", "c", std::string(60, 'e'), "f", ""}},
      {"StopsAtTheFirstEmptyLine", {"a", "", "c", "", "e", ""}, 2, {"a", "c", "", "", "e", ""}},
  };
  return cases;
}

class GapTable : public DescriptionTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapTable, MovesLinesUpAndResetsTheFreedRow) {
  const GapCase& c = GetParam();
  Lines lines = c.before;
  draw(lines);
  close_description_gap(kit(), lines, c.i);
  EXPECT_EQ(lines, c.after);
  EXPECT_EQ(rows(), rows_of(c.after));
  // The row comparison above covers text only; this one checks that a moved line is redrawn in the
  // field colour too.
  for (int i = 1; i <= 6; ++i) {
    const std::string& line = c.after[static_cast<size_t>(i - 1)];
    if (!line.empty()) {
      EXPECT_SCREEN(screen(), 8, 14 + i, line, "@X0E");
    }
  }
}

// gtest accepts only letters, digits and underscores in these names and needs each one to be
// unique, which binds the names in the table.
INSTANTIATE_TEST_SUITE_P(Cases, GapTable, ::testing::ValuesIn(gap_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the line editor of an existing ad ---------------------------------------

TEST_F(DescriptionTest, BackOutOfLineTwoClosesTheGapAndGoesBehindLineOne) {
  Lines lines = {"first", "ab", "third", "fourth", "", ""};
  draw(lines);
  CursorAt after_back_out;
  caller().type("\r\b\b\b");  // to line 2, erase it, back out
  record_cursor(&after_back_out);
  caller().type("\r\r\r\r");  // down over lines 1 to 3, Enter on the empty line 4
  edit_description_lines(s, lines, DescriptionMode::kExistingAd);

  EXPECT_EQ(lines, (Lines{"first", "third", "fourth", "", "", ""}));
  EXPECT_EQ(after_back_out, (CursorAt{8 + 5, 15}));
  EXPECT_EQ(rows(), rows_of(lines));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(DescriptionTest, EnterOnErasedLineThreeMovesTheRestUpAndEnds) {
  Lines lines = {"one", "two", "xy", "four", "five", ""};
  draw(lines);
  caller().type("\r\r\b\b\r");
  edit_description_lines(s, lines, DescriptionMode::kExistingAd);
  EXPECT_EQ(lines, (Lines{"one", "two", "four", "five", "", ""}));
  EXPECT_EQ(rows(), rows_of(lines));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(DescriptionTest, BackOutOfLineOneMovesTheRestUpAndStaysOnLineOne) {
  Lines lines = {"x", "second", "third", "", "", ""};
  draw(lines);
  CursorAt after_back_out;
  caller().type("\b\b");
  record_cursor(&after_back_out);
  caller().type("\r\r\r");
  edit_description_lines(s, lines, DescriptionMode::kExistingAd);
  EXPECT_EQ(lines, (Lines{"second", "third", "", "", "", ""}));
  EXPECT_EQ(after_back_out, (CursorAt{8 + 6, 15}));
  EXPECT_EQ(screen().text(8, 17, 60), dots(60));
}

TEST_F(DescriptionTest, FullLineWithTextBelowDoesNotWrap) {
  const std::string full(60, 'b');
  Lines lines = {"one", full, "three", "", "", ""};
  draw(lines);
  caller().type("\rxyz\r\r\r");
  edit_description_lines(s, lines, DescriptionMode::kExistingAd);
  EXPECT_EQ(lines, (Lines{"one", full, "three", "", "", ""}));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(DescriptionTest, LineSixNeverWrapsAndEnterThereEnds) {
  // 5 + 55 characters fill the line. The blank after "last" leaves a word that could be carried,
  // so only the missing seventh line stops the wrap.
  const std::string full = "last " + std::string(55, 'f');
  Lines lines = {"a", "b", "c", "d", "e", full};
  draw(lines);
  caller().type("\r\r\r\r\rzz\r");
  edit_description_lines(s, lines, DescriptionMode::kExistingAd);
  EXPECT_EQ(lines[5], full);
  EXPECT_TRUE(caller().script_done());
}

// ---- the line editor of a new ad -------------------------------------------

TEST_F(DescriptionTest, WordCarriedToNextLineAndBackspaceBackToTheLineBefore) {
  Lines lines{};
  draw(lines);
  const std::string head = std::string(52, 'x') + " ";
  CursorAt after_wrap;
  CursorAt after_back_out;
  VirtualScreen wrapped;
  caller().type("one\rtwo\r" + head + "abcdefg" + "h");
  record_cursor(&after_wrap);
  caller().snapshot(&wrapped).type("ij").type(std::string(10, '\b')).type("\b");
  record_cursor(&after_back_out);
  caller().type("\r\r");
  edit_description_lines(s, lines, DescriptionMode::kNewAd);

  EXPECT_EQ(after_wrap, (CursorAt{8 + 8, 18}));
  EXPECT_SCREEN(wrapped, 8, 17, row_text(head));
  EXPECT_SCREEN(wrapped, 8, 18, row_text("abcdefgh"));
  EXPECT_SCREEN(wrapped, 8, 18, "abcdefgh", "@X0E");
  EXPECT_EQ(after_back_out, (CursorAt{8 + 53, 17}));
  EXPECT_EQ(lines, (Lines{"one", "two", head, "", "", ""}));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(DescriptionTest, NewAdBackspaceOnEmptyLineOneDoesNothing) {
  Lines lines{};
  draw(lines);
  // Backspace on the empty line 2 goes back behind "ab".
  caller().type("\bab\r\b\r\r");
  edit_description_lines(s, lines, DescriptionMode::kNewAd);
  EXPECT_EQ(lines, (Lines{"ab", "", "", "", "", ""}));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(DescriptionTest, NewAdEnterOnEmptyFirstLineEndsWithNoLines) {
  Lines lines{};
  draw(lines);
  caller().type("\r");
  edit_description_lines(s, lines, DescriptionMode::kNewAd);
  EXPECT_EQ(lines, Lines{});
}

TEST_F(DescriptionTest, NewAdSixLinesEndAtLineSix) {
  Lines lines{};
  draw(lines);
  caller().type("1\r2\r3\r4\r5\r6\r");
  edit_description_lines(s, lines, DescriptionMode::kNewAd);
  EXPECT_EQ(lines, (Lines{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(DescriptionTest, SilenceEndsTheEditorKeepingTheTypedLine) {
  Lines lines{};
  draw(lines);
  caller().type("one\rtw").silent_waits(6).type("o\r");
  edit_description_lines(s, lines, DescriptionMode::kNewAd);
  EXPECT_TRUE(s.input_timed_out);
  EXPECT_EQ(lines, (Lines{"one", "tw", "", "", "", ""}));
}

// ---- the new / edit / skip question ------------------------------------------

TEST_F(DescriptionTest, NewErasesEveryFilledLineBeforeEditingLineOne) {
  Lines lines = {"alpha", "beta", "gamma", "", "", ""};
  draw(lines);
  VirtualScreen erased;
  // The snapshot lies between "n" and the first letter, so it shows the three old rows already
  // reset to dots before any new text is typed.
  caller().type("n").snapshot(&erased).type("new\r\r");
  edit_ad_description(s, lines);
  EXPECT_EQ(lines, (Lines{"new", "", "", "", "", ""}));
  EXPECT_SCREEN(erased, 8, 15, dots(60));
  EXPECT_SCREEN(erased, 8, 16, dots(60));
  EXPECT_SCREEN(erased, 8, 17, dots(60));
  EXPECT_SCREEN(erased, 20, 21, "   Enter on a blank line to exit!  ");
  EXPECT_EQ(rows(), rows_of(lines));
  // The hint starts in column 20 with three blanks, so its 30 visible characters begin in column
  // 23. They must be gone when the editor ends.
  EXPECT_SCREEN(screen(), 23, 21, std::string(30, ' '));
}

TEST_F(DescriptionTest, QuestionShownOnlyWhenLineOneHasText) {
  Lines lines = {"alpha", "", "", "", "", ""};
  draw(lines);
  VirtualScreen asked;
  caller().type("x").snapshot(&asked);  // x is ignored
  caller().type("e\r\r");
  edit_ad_description(s, lines);
  EXPECT_SCREEN(asked, 20, 21, "N ew Desc   E dit Desc   S kip Desc");
  // The three key letters have colours of their own. In the question text they stand at offsets 0,
  // 12 and 25, hence columns 20, 32 and 45.
  EXPECT_EQ(asked.colour_code(20, 21), "@X0A");
  EXPECT_EQ(asked.colour_code(32, 21), "@X0F");
  EXPECT_EQ(asked.colour_code(45, 21), "@X0C");
  EXPECT_EQ(lines[0], "alpha");
  EXPECT_TRUE(caller().script_done());

  Lines empty{};
  VirtualScreen at_once;
  caller().type("a").snapshot(&at_once).type("bc\r\r");
  edit_ad_description(s, empty);
  EXPECT_EQ(empty[0], "abc");
  EXPECT_SCREEN(at_once, 20, 21, "   Enter on a blank line to exit!  ");
}

TEST_F(DescriptionTest, SkipLeavesTheDescriptionAndBlanksTheQuestion) {
  Lines lines = {"alpha", "beta", "", "", "", ""};
  draw(lines);
  caller().type("s");
  edit_ad_description(s, lines);
  EXPECT_EQ(lines, (Lines{"alpha", "beta", "", "", "", ""}));
  EXPECT_SCREEN(screen(), 20, 21, std::string(35, ' '));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(DescriptionTest, SilenceAtTheQuestionEditsTheOldLines) {
  Lines lines = {"alpha", "", "", "", "", ""};
  draw(lines);
  // Silence here counts as "edit", neither as "new" nor as "skip": the "!" that follows is added
  // behind the old "alpha".
  caller().silent_waits(6).type("!\r\r");
  edit_ad_description(s, lines);
  EXPECT_EQ(lines[0], "alpha!");
}

}  // namespace
}  // namespace zobek::test
