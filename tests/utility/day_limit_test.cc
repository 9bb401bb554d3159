// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/day_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/deletion_flags_file.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/exit_status.h"
#include "utility/compact/run_utility.h"
#include "utility/report/directory_survey.h"

namespace zobek::test {
namespace {

// The reading of a day limit: every plain form reads as it always has; a
// form that only reads as a number by skipping a slip of the finger is
// suspect.
TEST(DayLimit, PlainFormsReadAsBeforeAndTyposAreSuspect) {
  struct Case {
    const char* text;
    int days;
    bool suspect;
  } cases[] = {
      // Plain: digits, then blanks or a word; a category's text ends in its comma.
      {"30,", 30, false},
      {"45 days", 45, false},
      {" 7 days,", 7, false},
      {"400", 365, false},
      {"4294967326", 365, false},
      {"030,", 30, false},
      {"", 0, false},
      {",", 0, false},
      {"   ", 0, false},
      {"0,", 0, false},
      {"10 lbs", 10, false},
      // Suspect: digits broken by other characters.
      {"6O0,", 60, true},
      {"1 5", 15, true},
      {"3-0", 30, true},
      {"30 days, 2 weeks", 302, true},
      // A sign before the digits.
      {"-5", 5, true},
      {"+ 5", 5, true},
      // A letter that reads as a digit beside one.
      {"6O,", 6, true},
      {"1o", 1, true},
      {"I5,", 5, true},
      {"3l", 3, true},
      // No digit in a text that is not blank.
      {"abc", 0, true},
      {"none,", 0, true},
  };
  for (const Case& c : cases) {
    const DayLimit limit = read_day_limit(c.text);
    EXPECT_EQ(limit.days, c.days) << c.text;
    EXPECT_EQ(limit.suspect, c.suspect) << c.text;
    EXPECT_EQ(limit.removes_by_age(), c.days != 0 && !c.suspect) << c.text;
  }
}

// The sysop's files with a suspect value in them, run by the utility: the
// category (or the messages) keeps every record it would have dropped for
// age, its deleted records still go, the line is named and the run ends
// with status 5. The plain forms beside them still remove by age.
class SuspectLimitRunTest : public ::testing::Test {
 protected:
  SuspectLimitRunTest() { platform.clock.start = WallTime{{2026, 12, 21}, 10, 0, 0}; }

  void write_files(const std::string& category_line, const std::string& line4) {
    dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", line4});
    dir.write_lines("CATEGORY.DAT", {category_line, "02 30,@X0EPLAIN"});
    DeletionFlags all;
    all.bytes.fill(1);
    dir.write("DELTRK.DAT", flags_bytes(all));
    dir.write("AD01.dat", old_ad + ad_bytes(today, true) + fresh_ad);
    dir.write("AD02.dat", old_ad + fresh_ad);
    dir.write("MESS.DAT", old_message + fresh_message);
  }

  const std::string today = "20261221";
  const std::string old_ad = ad_bytes("20260101", false, "OLD");  // 355 days
  const std::string fresh_ad = ad_bytes("20261220", false, "FRESH");
  const std::string old_message = message_bytes("BOB", "20260101");
  const std::string fresh_message = message_bytes("BOB", "20261220");
  TempDir dir;
  FakePlatform platform;
};

TEST_F(SuspectLimitRunTest, ASuspectCategoryLimitRemovesNothingForAge) {
  struct Case {
    const char* line;
    bool suspect;
  } cases[] = {
      {"01 30,@X0BFOR SALE", false},  {"01 45 days,@X0BFOR SALE", false},
      {"01 6O,@X0BFOR SALE", true},   {"01 abc,@X0BFOR SALE", true},
      {"01 -5,@X0BFOR SALE", true},   {"01 1 5,@X0BFOR SALE", true},
      {"01 3-0,@X0BFOR SALE", true},  {"01 O30,@X0BFOR SALE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write_files(c.line, "30");
    platform.diagnostics.clear();
    const int status = run_utility(platform, dir.dir());

    // The deleted ad goes either way; the old one only under a plain limit.
    EXPECT_EQ(dir.read("AD01.dat"), c.suspect ? old_ad + fresh_ad : fresh_ad);
    EXPECT_EQ(dir.read("AD02.dat"), fresh_ad);  // the plain category beside it
    EXPECT_EQ(dir.read("MESS.DAT"), fresh_message);
    if (c.suspect) {
      EXPECT_EQ(status, kUtilityNotice);
      const std::string days = std::string(c.line).substr(3, std::string(c.line).find(',') - 2);
      EXPECT_EQ(platform.diagnostics,
                (std::vector<std::string>{"zobekutl: " + dir.file("CATEGORY.DAT") +
                                          ": line 1: the day limit \"" + days +
                                          "\" looks like a typo: no ad of AD01.dat is removed "
                                          "for its age"}));
    } else {
      EXPECT_EQ(status, kUtilityDone);
      EXPECT_TRUE(platform.diagnostics.empty());
    }
  }
}

TEST_F(SuspectLimitRunTest, ASuspectMessageLimitRemovesNoMessageForAge) {
  struct Case {
    const char* line4;
    bool suspect;
  } cases[] = {{"30", false}, {"30 days", false}, {"-5", true}, {"3O", true}, {"abc", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line4);
    write_files("01 30,@X0BFOR SALE", c.line4);
    platform.diagnostics.clear();
    const int status = run_utility(platform, dir.dir());

    EXPECT_EQ(dir.read("MESS.DAT"), c.suspect ? old_message + fresh_message : fresh_message);
    EXPECT_EQ(dir.read("AD01.dat"), fresh_ad);  // the ads' limits are their own
    EXPECT_EQ(status, c.suspect ? kUtilityNotice : kUtilityDone);
    EXPECT_EQ(platform.diagnostics.size(), c.suspect ? 1u : 0u);
    if (c.suspect) {
      EXPECT_EQ(platform.diagnostics[0],
                "zobekutl: " + dir.file("ZOBEK.CNF") + ": line 4: the day limit \"" + c.line4 +
                    "\" looks like a typo: no message is removed for its age");
    }
  }
}

TEST_F(SuspectLimitRunTest, TheReportListsASuspectLimitAmongItsProblems) {
  write_files("01 6O,@X0BFOR SALE", "-5");
  const DirectorySurvey s = survey_directory(dir.dir(), CivilDate{2026, 12, 21});
  const CategorySurvey& c = s.categories[0];
  EXPECT_TRUE(c.day_limit.suspect);
  EXPECT_EQ(c.expired, 0);
  EXPECT_EQ(c.removed_next_run, 1);  // the deleted ad alone
  EXPECT_EQ(s.messages.expired, 0);
  EXPECT_EQ(s.problems,
            (std::vector<std::string>{
                dir.file("ZOBEK.CNF") +
                    ": line 4: the day limit \"-5\" looks like a typo: no message is removed for "
                    "its age",
                dir.file("CATEGORY.DAT") +
                    ": line 1: the day limit \"6O,\" looks like a typo: no ad of AD01.dat is "
                    "removed for its age"}));
}

}  // namespace
}  // namespace zobek::test
