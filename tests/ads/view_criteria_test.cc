// The criteria panel of "View Ads" through the real door: menu key V, the
// panel in the menu's place, the category, date and keyword options, and
// the panel erased before the search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/card_screen.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

class ViewCriteriaTest : public ::testing::Test {
 protected:
  ScriptedLine& caller() { return run.caller(); }
  bool searched() const { return run.platform.caller.sent.find("SEARCHING!") != std::string::npos; }

  DoorRun run;
};

TEST_F(ViewCriteriaTest, PanelStandsInTheMenusPlaceAndIsErasedBeforeTheList) {
  write_ads(run.door, 3, {test_ad("JANE ROE", "Oak table")});
  VirtualScreen panel, list;
  caller().type("V").snapshot(&panel).type("\r").snapshot(&list).type("Q").type("Q");
  run.run();

  EXPECT_SCREEN(panel, 56, 3, " VIEW ADS ");
  EXPECT_SCREEN(panel, 57, 3, "VIEW ADS", "@X09");
  EXPECT_SCREEN(panel, 53, 8, "C", "@X0F");
  EXPECT_SCREEN(panel, 54, 8, " ategory : All", "@X0E");
  EXPECT_SCREEN(panel, 53, 9, "S ince    : All");
  EXPECT_SCREEN(panel, 53, 10, "K eyword  :  * ");
  EXPECT_SCREEN(panel, 53, 12, "Q uit To Main ");
  EXPECT_SCREEN(panel, 45, 14, "Choose Option or Enter to Accept", "@X0C");
  EXPECT_SCREEN(panel, 55, 7, std::string(9, ' '));  // the menu is gone
  EXPECT_EQ(panel.where_x(), 77);
  EXPECT_EQ(panel.where_y(), 14);

  EXPECT_SCREEN(list, 47, 3, "03 Oak table");
  for (int y = 4; y <= 17; ++y) EXPECT_SCREEN(list, 43, y, std::string(36, ' '));
}

TEST_F(ViewCriteriaTest, QAndThreeIdleMinutesLeaveWithoutSearching) {
  for (bool idle : {false, true}) {
    DoorRun r;
    VirtualScreen menu;
    if (idle) {
      r.caller().type("V").silent_waits(5).type("x").silent_waits(6);
    } else {
      r.caller().type("V").type("C").type("3\r").type("q");
    }
    r.caller().snapshot(&menu).type("Q");
    r.run();
    EXPECT_TRUE(r.caller().script_done());
    EXPECT_EQ(r.platform.caller.sent.find("SEARCHING!"), std::string::npos) << idle;
    EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
    EXPECT_SCREEN(menu, 53, 8, "  P lace an Ad ");
    EXPECT_SCREEN(menu, 53, 9, "  E dit an Ad" + std::string(9, ' '));
    EXPECT_SCREEN(menu, 53, 12, "  I nstructions");
  }
}

TEST_F(ViewCriteriaTest, CategoryOptionShowsTwoDigitsOrAll) {
  VirtualScreen prompt, seven, all;
  caller().type("V").type("C").snapshot(&prompt).type("7\r").snapshot(&seven);
  caller().type("C").type("\r").snapshot(&all).type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(prompt, 44, 16, "Category (1-20) .... Enter for All", "@X0F");
  EXPECT_SCREEN(prompt, 65, 8, ".. ");
  EXPECT_SCREEN(seven, 65, 8, "07", "@X0F");
  EXPECT_SCREEN(seven, 44, 16, std::string(34, ' '));
  EXPECT_EQ(seven.where_x(), 77);
  EXPECT_EQ(seven.where_y(), 14);
  EXPECT_SCREEN(all, 65, 8, "All", "@X0E");
}

TEST_F(ViewCriteriaTest, KeywordDotsAndTheirBlanks) {
  VirtualScreen prompt, word, none;
  caller().type("V").type("K").snapshot(&prompt).type("Oaks\r").snapshot(&word);
  caller().type("K").type("\r").snapshot(&none).type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(prompt, 43, 16, "Enter Word (12 chars)  Enter for All", "@X0F");
  EXPECT_SCREEN(prompt, 65, 10, dots(12) + " ");
  EXPECT_EQ(prompt.where_x(), 65);
  EXPECT_SCREEN(word, 65, 10, "Oaks", "@X0F");
  EXPECT_SCREEN(word, 69, 10, std::string(9, ' '));
  EXPECT_SCREEN(word, 43, 16, std::string(36, ' '));
  EXPECT_SCREEN(none, 65, 10, " *" + std::string(10, ' '), "@X0E");
}

// One date typed after S; the screen when the door next waits.
struct DateCase {
  const char* name;
  const char* keys;
  const char* shown;  // at 65, 9, ten columns
  int cursor_x;       // where the door waits then (row 9, or 14 for the panel)
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateEntryTest : public ::testing::TestWithParam<DateCase> {};

const DateCase kDateCases[] = {
    {"single_digit_month_gets_its_zero", "5\r", "05/../....", 68},
    {"month_13_refused", "13", "../../....", 65},
    {"day_32_refused", "5\r32", "05/../....", 68},
    {"day_31_taken_in_february", "0231", "02/31/....", 71},
    {"year_1979_refused", "02311979\r", "02/31/....", 71},
    {"next_year_refused", "02312027\r", "02/31/....", 71},
    {"two_digit_year_refused", "023195\r", "02/31/....", 71},
    {"backspace_on_empty_day_clears_the_month", "5\r\b", "../../....", 65},
    {"backspace_on_empty_year_clears_the_day", "0231\b", "02/../....", 68},
    {"enter_on_empty_month_gives_all", "\r", "All       ", 77},
    {"enter_on_empty_year_gives_all", "0231\r", "All       ", 77},
    {"full_date", "03071994\r", "03/07/1994", 77},
};

TEST_P(DateEntryTest, ShowsWhatWasTaken) {
  const DateCase& c = GetParam();
  DoorRun run;
  VirtualScreen mask, after;
  run.caller().type("V").type("S").snapshot(&mask).type(c.keys).snapshot(&after);
  run.run();
  EXPECT_SCREEN(mask, 44, 16, "Date (MM/DD/YYYY) .. Enter for All", "@X0F");
  EXPECT_SCREEN(mask, 65, 9, "../../....");
  EXPECT_EQ(mask.where_x(), 65);
  EXPECT_SCREEN(after, 65, 9, c.shown);
  if (std::string(c.shown) == "All       ") {
    EXPECT_SCREEN(after, 65, 9, "All", "@X0E");
  }
  EXPECT_EQ(after.where_x(), c.cursor_x) << after.dump();
  EXPECT_EQ(after.where_y(), c.cursor_x == 77 ? 14 : 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateEntryTest, ::testing::ValuesIn(kDateCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ViewCriteriaTest, SinceDateAndKeywordReachTheSearch) {
  write_ads(run.door, 3,
            {test_ad("JANE ROE", "Oak table", "1", "19940306"),
             test_ad("JANE ROE", "Oak chair", "2", "19940307"),
             test_ad("JANE ROE", "Pine desk", "3", "19950101"),
             test_ad("JANE ROE", "OAK BED", "4", "20000101")});
  AdRecord described = test_ad("JANE ROE", "Shelf", "5", "20010101");
  described.description[2] = "made of oak";
  write_ads(run.door, 9, {described, test_ad("JANE ROE", "Birch", "6", "20010101")});
  VirtualScreen first, second;
  caller().type("V").type("S").type("03071994\r").type("K").type("oak\r").type("\r");
  caller().snapshot(&first).type("C").snapshot(&second).type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(first, 47, 3, "03 Oak chair");
  EXPECT_SCREEN(first, 47, 4, "03 OAK BED");
  EXPECT_SCREEN(first, 43, 5, std::string(36, ' '));
  EXPECT_SCREEN(second, 47, 3, "09 Shelf");
  EXPECT_SCREEN(second, 43, 4, std::string(36, ' '));
}

TEST_F(ViewCriteriaTest, SilenceInTheKeywordEmptiesItAndThePanelWaitsOn) {
  VirtualScreen after;
  caller().type("V").type("K").type("oak").silent_waits(6).snapshot(&after).type("Q").type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(after, 65, 10, " *" + std::string(10, ' '), "@X0E");
  EXPECT_FALSE(searched());
}

}  // namespace
}  // namespace zobek::test
