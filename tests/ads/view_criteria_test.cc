// SPDX-License-Identifier: GPL-2.0-or-later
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
  // Looks through all the bytes sent so far, so it stays true once a search has begun. It asks
  // about the fixture's own run; a test with a door of its own has to look there.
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
      // Five silent waits are one short of the limit. The x is no option, but it is a key and
      // starts the count again, so six more waits are needed before the panel gives up.
      r.caller().type("V").silent_waits(5).type("x").silent_waits(6);
    } else {
      r.caller().type("V").type("C").type("3\r").type("q");
    }
    r.caller().snapshot(&menu).type("Q");
    r.run();
    EXPECT_TRUE(r.caller().script_done());
    EXPECT_EQ(r.platform.caller.sent.find("SEARCHING!"), std::string::npos) << idle;
    EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
    // The menu's entries begin at column 55 and the panel's at 53, so the two leading blanks show
    // that the panel's letters were wiped. In the row of E dit the blanks reach column 74, the end
    // of the date field.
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
  // The blank after the two dots wipes the last letter of All, which is one column wider than the
  // number.
  EXPECT_SCREEN(prompt, 65, 8, ".. ");
  EXPECT_SCREEN(seven, 65, 8, "07", "@X0F");
  EXPECT_SCREEN(seven, 44, 16, std::string(34, ' '));
  EXPECT_EQ(seven.where_x(), 77);
  EXPECT_EQ(seven.where_y(), 14);
  EXPECT_SCREEN(all, 65, 8, "All", "@X0E");
}

// The field takes twelve characters. After Oaks in columns 65 to 68 the blanks from 69 on have to
// remove the eight dots left over, and an empty entry brings back the star and wipes the old word.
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

// One date typed after S in the board's date format; the screen when the
// door next waits, and the line that says why a part was refused.
struct DateCase {
  const char* name;
  const char* format;  // the kit's date_format
  const char* keys;
  const char* shown;    // at 65, 9, ten columns
  int cursor_x;         // where the door waits then (row 9, or 14 for the panel)
  const char* refusal;  // at 44, 17; "" for none
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DateEntryTest : public ::testing::TestWithParam<DateCase> {};

constexpr const char* kMonthRefused = "Not a date: the month is 1-12";
constexpr const char* kDayRefused = "Not a date: no such day";
constexpr const char* kDateRefused = "Not a date: no such day then";
constexpr const char* kYearRefused = "Not a date: the year is 1980-2026";

const DateCase kDateCases[] = {
    {"single_digit_month_gets_its_zero", "mdy", "5\r", "05/../....", 68, ""},
    {"month_13_refused", "mdy", "13", "../../....", 65, kMonthRefused},
    {"refusal_goes_when_the_part_is_mended", "mdy", "1312", "12/../....", 68, ""},
    {"day_32_refused", "mdy", "5\r32", "05/../....", 68, kDayRefused},
    {"day_31_refused_in_february", "mdy", "0231", "02/../....", 68, kDayRefused},
    {"february_29_of_a_common_year_refused", "mdy", "02292025\r", "02/../2025", 68, kDateRefused},
    {"february_29_of_a_leap_year", "mdy", "02292024\r", "02/29/2024", 77, ""},
    {"year_1979_refused", "mdy", "02281979\r", "02/28/....", 71, kYearRefused},
    {"next_year_refused", "mdy", "02282027\r", "02/28/....", 71, kYearRefused},
    {"two_digit_year_refused", "mdy", "022895\r", "02/28/....", 71, kYearRefused},
    {"backspace_on_empty_day_clears_the_month", "mdy", "5\r\b", "../../....", 65, ""},
    {"backspace_on_empty_year_clears_the_day", "mdy", "0228\b", "02/../....", 68, ""},
    {"enter_on_empty_month_gives_all", "mdy", "\r", "All       ", 77, ""},
    {"enter_on_empty_year_gives_all", "mdy", "0228\r", "All       ", 77, ""},
    {"full_date", "mdy", "03071994\r", "03/07/1994", 77, ""},
    {"day_first", "dmy", "31122026\r", "31/12/2026", 77, ""},
    {"day_first_month_13_refused", "dmy", "3113", "31/../....", 68, kMonthRefused},
    {"day_first_31_february_refused", "dmy", "31022026\r", "../02/2026", 65, kDateRefused},
    {"year_first", "ymd", "2026\r1231", "2026-12-31", 77, ""},
    {"year_first_in_one_go", "ymd", "20261231", "2026-12-31", 77, ""},
    {"year_first_refused_in_one_go", "ymd", "20271", "....-..-..", 65, kYearRefused},
    {"year_first_1979_refused", "ymd", "1979\r", "....-..-..", 65, kYearRefused},
    {"year_first_30_february_refused", "ymd", "2024\r0230", "2024-02-..", 73, kDayRefused},
    {"year_first_backspace_on_empty_month", "ymd", "2024\r\b", "....-..-..", 65, ""},
};

TEST_P(DateEntryTest, ShowsWhatWasTaken) {
  const DateCase& c = GetParam();
  DoorRun run;
  run.door.write("zobek.cfg", std::string("caller = stdio\ndate_format = ") + c.format + "\n");
  VirtualScreen mask, after;
  run.caller().type("V").type("S").snapshot(&mask).type(c.keys).snapshot(&after);
  run.run();
  const std::string format = c.format;
  const std::string label = format == "mdy"   ? "MM/DD/YYYY"
                            : format == "dmy" ? "DD/MM/YYYY"
                                              : "YYYY-MM-DD";
  EXPECT_SCREEN(mask, 44, 16, "Date (" + label + ") .. Enter for All", "@X0F");
  EXPECT_SCREEN(mask, 65, 9, format == "ymd" ? "....-..-.." : "../../....");
  EXPECT_EQ(mask.where_x(), 65);
  EXPECT_SCREEN(after, 65, 9, c.shown);
  if (std::string(c.shown) == "All       ") {
    EXPECT_SCREEN(after, 65, 9, "All", "@X0E");
  }
  EXPECT_EQ(after.where_x(), c.cursor_x) << after.dump();
  EXPECT_EQ(after.where_y(), c.cursor_x == 77 ? 14 : 9);
  const std::string refusal = c.refusal;
  EXPECT_SCREEN(after, 44, 17, refusal + std::string(34 - refusal.size(), ' '));
  if (!refusal.empty()) {
    EXPECT_SCREEN(after, 44, 17, refusal, "@X0C");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DateEntryTest, ::testing::ValuesIn(kDateCases),
                         [](const auto& param) { return std::string(param.param.name); });

// 7 March 1994 typed in each format is the same since date.
TEST(SinceDateFormatsTest, EachFormatGivesTheSameDateToTheSearch) {
  const struct {
    const char* format;
    const char* keys;
  } cases[] = {{"mdy", "03071994\r"}, {"dmy", "07031994\r"}, {"ymd", "1994\r0307"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    DoorRun run;
    run.door.write("zobek.cfg", std::string("caller = stdio\ndate_format = ") + c.format + "\n");
    write_ads(run.door, 3,
              {test_ad("JANE ROE", "Too old", "1", "19940306"),
               test_ad("JANE ROE", "That day", "2", "19940307"),
               test_ad("JANE ROE", "Later", "3", "19950101")});
    VirtualScreen list;
    run.caller().type("V").type("S").type(c.keys).type("C").type("3\r").type("\r");
    run.caller().snapshot(&list).type("Q").type("Q");
    run.run();
    EXPECT_TRUE(run.caller().script_done());
    EXPECT_SCREEN(list, 43, 3, " 1. That day");
    EXPECT_SCREEN(list, 43, 4, " 2. Later");
    EXPECT_SCREEN(list, 43, 5, std::string(36, ' '));
  }
}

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

// The word is typed but never confirmed with Enter, so the silence must drop it and not take it
// over. The first Q then leaves the panel, which shows that the silence ended the entry alone.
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
