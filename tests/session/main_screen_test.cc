// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing operations of the main screen, on a started kit: where each
// text stands, in which colour, and what the blanking operations leave.
#include "door/session/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "door/session/captions.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

class MainScreenTest : public ::testing::Test {
 protected:
  MainScreenTest() : session(*started.kit, dir) {
    // In the escape sequence the row comes first, so BACKGROUND lands on row 25, column 1. The
    // text shows whether a draw has put ADM.SCR on the screen: the full draw must, the partial one
    // must not.
    started.door.write("ADM.SCR", "\x1b[25;1HBACKGROUND");
    for (int i = 1; i <= 20; ++i) session.categories[i] = {"CATEGORY " + std::to_string(i), "@X0E"};
    session.bbs_name = "TEST BOARD";
  }
  // The local screen follows every byte at once; the caller gets them at
  // the next flush.
  VirtualScreen screen() const { return started.kit->screen(); }

  // The order of these members is their order of construction: dir comes from started, and session
  // takes the kit and dir in the constructor, so session has to stay last.
  StartedKit started;
  DoorDir dir = started.door.dir();
  DoorSession session;
};

struct Placed {
  int x, y;
  const char* text;
  const char* colour;
};

// Each menu line is two texts, as its colour changes: the key letter and a blank at column 55 in
// @X0F, the rest from column 57 in @X0E.
constexpr Placed kMenuTexts[] = {
    {56, 3, "MAIN  MENU", "@X09"},    {55, 7, "V ", "@X0F"},
    {57, 7, "iew Ads", "@X0E"},       {55, 8, "P ", "@X0F"},
    {57, 8, "lace an Ad", "@X0E"},    {55, 9, "E ", "@X0F"},
    {57, 9, "dit an Ad", "@X0E"},     {55, 10, "D ", "@X0F"},
    {57, 10, "elete an Ad", "@X0E"},  {55, 11, "M ", "@X0F"},
    {57, 11, "essage(s)", "@X0E"},    {55, 12, "I ", "@X0F"},
    {57, 12, "nstructions", "@X0E"},  {55, 13, "R ", "@X0F"},
    {57, 13, "edraw Screen", "@X0E"}, {55, 14, "Q ", "@X0F"},
    {57, 14, "uit to BBS", "@X0E"},
};

TEST_F(MainScreenTest, FullDrawShowsEveryPart) {
  draw_main_menu(session, true);
  VirtualScreen s = screen();
  EXPECT_SCREEN(s, 1, 25, "BACKGROUND");
  EXPECT_SCREEN(s, 5, 1, "CATEGORY 1", "@X0E");
  EXPECT_SCREEN(s, 5, 20, "CATEGORY 20", "@X0E");
  for (const Placed& p : kMenuTexts) EXPECT_SCREEN(s, p.x, p.y, p.text, p.colour);
  EXPECT_SCREEN(s, 46, 19, menu_caption(), "@X0F");
  EXPECT_EQ(menu_caption().size(), 30u);
  EXPECT_SCREEN(s, 52, 1, title_caption(), "@X0C");
  EXPECT_EQ(title_caption().size(), 18u);
  EXPECT_SCREEN(s, 36, 22, "TEST BOARD", "@X0C");
  // No messages: the M line has no markers beside it.
  EXPECT_SCREEN(s, 51, 11, "   ");
  EXPECT_SCREEN(s, 67, 11, "   ");
}

TEST_F(MainScreenTest, MarkersWhenMessagesWait) {
  session.messages_waiting = true;
  draw_main_menu(session, false);
  VirtualScreen s = screen();
  // Three stars on either side of the M line, each in its own colour; the line itself spans
  // columns 55 to 65.
  for (int x : {51, 67}) {
    EXPECT_SCREEN(s, x, 11, "***");
    EXPECT_EQ(s.colour_code(x, 11), "@X82");
    EXPECT_EQ(s.colour_code(x + 1, 11), "@X0F");
    EXPECT_EQ(s.colour_code(x + 2, 11), "@X84");
  }
  EXPECT_SCREEN(s, 55, 11, "M essage(s)");
}

TEST_F(MainScreenTest, PartialDrawIsTheMenuTextsOnly) {
  draw_main_menu(session, false);
  VirtualScreen s = screen();
  for (const Placed& p : kMenuTexts) EXPECT_SCREEN(s, p.x, p.y, p.text, p.colour);
  EXPECT_SCREEN(s, 1, 25, "          ");
  EXPECT_SCREEN(s, 5, 1, "          ");
  EXPECT_SCREEN(s, 46, 19, "          ");
  EXPECT_SCREEN(s, 36, 22, "          ");
}

TEST_F(MainScreenTest, JanitorBannerReplacesTheTitle) {
  session.janitor_mode = true;
  draw_title_rows(session);
  VirtualScreen s = screen();
  EXPECT_SCREEN(s, 52, 1, "***JANITOR MODE***");
  EXPECT_SCREEN(s, 55, 1, "JANITOR MODE", "@X0E");
  EXPECT_EQ(s.colour_code(52, 1), "@X82");
  EXPECT_EQ(s.colour_code(69, 1), "@X84");
}

struct NameCase {
  size_t length;
  int x;
};

TEST_F(MainScreenTest, BoardNameIsCentredOnRow22) {
  // The name starts at (80 - length) / 2 + 1, with the half rounded down: 11 letters give 34 + 1 =
  // 35, and with 79 the odd column stays free on the right.
  for (NameCase c : {NameCase{80, 1}, NameCase{79, 1}, NameCase{1, 40}, NameCase{11, 35}}) {
    session.bbs_name = std::string(c.length, 'N');
    // Without this the 80 letters of the first pass would leave an N in column 80 behind the 79 of
    // the second.
    started.kit->clear_screen();
    draw_title_rows(session);
    VirtualScreen s = screen();
    EXPECT_SCREEN(s, c.x, 22, session.bbs_name, "@X0C") << "length " << c.length;
    EXPECT_EQ(s.row(22), std::string(c.x - 1, ' ') + session.bbs_name);
  }
}

TEST_F(MainScreenTest, EmptyBoardNameDrawsNothing) {
  session.bbs_name.clear();
  draw_title_rows(session);
  EXPECT_EQ(screen().row(22), "");
}

TEST_F(MainScreenTest, CategoryListSkipsEmptyNamesAndShowsNamesAsTheyStand) {
  // An empty name must leave row 3 alone, so the text put there below has to survive the draw.
  session.categories[3] = {"", "@X0C"};
  // The colour code and the $ signs in a name are plain text here: shown letter by letter, they
  // neither change the colour nor get replaced.
  session.categories[4] = {"50% OFF @X0C$NAME$", "@X0A"};
  started.kit->display_macros("@X07");
  started.kit->goto_xy(1, 3);
  started.kit->display("    FROM THE SCREEN FILE");
  draw_category_list(session);
  VirtualScreen s = screen();
  EXPECT_SCREEN(s, 5, 3, "FROM THE SCREEN FILE", "@X07");
  EXPECT_SCREEN(s, 5, 4, "50% OFF @X0C$NAME$", "@X0A");
}

TEST_F(MainScreenTest, CaptionIsRedrawnAlone) {
  draw_caption(session);
  VirtualScreen s = screen();
  EXPECT_SCREEN(s, 46, 19, menu_caption(), "@X0F");
  EXPECT_EQ(s.row(19), std::string(45, ' ') + menu_caption());
}

// Fills columns 43..80 of rows 1..20 with X so that every blank written
// shows, and how far it reaches.
void fill_right_side(Kit& kit) {
  kit.display_macros("@X07");
  for (int y = 1; y <= 20; ++y) {
    kit.goto_xy(43, y);
    kit.display(std::string(38, 'X'));
  }
}

std::string right_side(const VirtualScreen& s, int y) { return s.text(43, y, 38); }

// The row that right_side should return: X's with width blanks from screen column from_x.
// blanked(56, 10) is 13 X's, 10 blanks and 15 X's. from_x must be at least 43 and the run must end
// by column 80, or the offset wraps round or the row grows past 38.
std::string blanked(int from_x, int width) {
  std::string row(38, 'X');
  row.replace(static_cast<size_t>(from_x - 43), static_cast<size_t>(width),
              std::string(static_cast<size_t>(width), ' '));
  return row;
}

TEST_F(MainScreenTest, BlankMenuAreaCoversTheMenuTextsExactly) {
  fill_right_side(*started.kit);
  blank_menu_area(session);
  VirtualScreen s = screen();
  struct Run {
    int x, y, width;
  };
  // One run per menu line, as long as its texts in kMenuTexts; row 11 starts at 51 and takes 19
  // columns to include the stars on both sides.
  const Run runs[] = {{56, 3, 10},  {55, 7, 9},   {55, 8, 12},  {55, 9, 11}, {55, 10, 13},
                      {51, 11, 19}, {55, 12, 13}, {55, 13, 14}, {55, 14, 12}};
  for (const Run& r : runs) EXPECT_EQ(right_side(s, r.y), blanked(r.x, r.width)) << "row " << r.y;
  for (int y : {1, 2, 4, 5, 6, 15, 16, 20}) {
    EXPECT_EQ(right_side(s, y), std::string(38, 'X')) << "row " << y;
  }
  EXPECT_EQ(s.where_x(), 45);
  EXPECT_EQ(s.where_y(), 19);
}

TEST_F(MainScreenTest, BlankMenuAreaLeavesNoMenuTextBehind) {
  session.messages_waiting = true;
  draw_main_menu(session, false);
  blank_menu_area(session);
  VirtualScreen s = screen();
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(s.row(y), "") << "row " << y;
}

TEST_F(MainScreenTest, BlankRightPanelBlanksRowsThreeOn) {
  fill_right_side(*started.kit);
  // Four rows from row 3 on are rows 3 to 6. The blanks reach from column 43 to 78, so the last
  // two columns keep their X.
  blank_right_panel(session, 4, false);
  VirtualScreen s = screen();
  for (int y = 3; y <= 6; ++y) EXPECT_EQ(right_side(s, y), blanked(43, 36)) << "row " << y;
  for (int y : {1, 2, 7}) EXPECT_EQ(right_side(s, y), std::string(38, 'X')) << "row " << y;
  EXPECT_SCREEN(s, 46, 19, "XXXX");
}

TEST_F(MainScreenTest, BlankRightPanelCanRedrawTheCaption) {
  fill_right_side(*started.kit);
  blank_right_panel(session, 17, true);
  VirtualScreen s = screen();
  // Seventeen rows end on row 19, the caption's own, so the caption has to be drawn after the
  // blanking: 3 blanks, its 30 characters, 3 blanks and the two X's of columns 79 and 80.
  EXPECT_EQ(right_side(s, 19), "   " + menu_caption() + "   XX");
  EXPECT_EQ(right_side(s, 20), std::string(38, 'X'));
  EXPECT_EQ(right_side(s, 18), blanked(43, 36));
}

TEST_F(MainScreenTest, BlankRightPanelOfNoRowsBlanksNothing) {
  fill_right_side(*started.kit);
  const std::string before = screen().dump();
  blank_right_panel(session, 0, false);
  blank_right_panel(session, -3, false);
  EXPECT_EQ(screen().dump(), before);
}

}  // namespace
}  // namespace zobek::test
