// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/input_files.h"

#include <gtest/gtest.h>

#include "tests/harness/temp_dir.h"
#include "utility/common/utility_error.h"

namespace zobek::test {
namespace {

class UtilityConfigTest : public ::testing::Test {
 protected:
  // Line 4 of an otherwise ordinary ZOBEK.CNF.
  int days_for(const std::string& line4) {
    dir.write_lines("ZOBEK.CNF", {"x", "THE BOARD", "", line4});
    DayLimit days(-1);
    EXPECT_EQ(read_utility_config(dir.dir(), &days), UtilityError::kNone) << line4;
    return days.days;
  }
  TempDir dir;
};

TEST_F(UtilityConfigTest, LineFourGivesTheMessageExpiry) {
  EXPECT_EQ(days_for("45 days"), 45);
  EXPECT_EQ(days_for("400"), 365);
  EXPECT_EQ(days_for(""), 0);
  EXPECT_EQ(days_for("365"), 365);
}

TEST_F(UtilityConfigTest, AHugeNumberIsTheLongestLimitNotAWrappedOne) {
  // 4294967326 would wrap to 30 in 32 bits, 100000 to a negative 16-bit value.
  EXPECT_EQ(days_for("4294967326"), 365);
  EXPECT_EQ(days_for("100000"), 365);
}

TEST_F(UtilityConfigTest, LinesAfterTheFourthAreIgnored) {
  dir.write_lines("ZOBEK.CNF", {"x", "B", "", "30", "99"});
  DayLimit days(-1);
  EXPECT_EQ(read_utility_config(dir.dir(), &days), UtilityError::kNone);
  EXPECT_EQ(days.days, 30);
}

TEST_F(UtilityConfigTest, FewerThanFourLinesOrNoFileIsErrorOne) {
  DayLimit days(7);
  EXPECT_EQ(read_utility_config(dir.dir(), &days), UtilityError::kConfig);
  dir.write_lines("ZOBEK.CNF", {"x", "B", ""});
  EXPECT_EQ(read_utility_config(dir.dir(), &days), UtilityError::kConfig);
  // A last line without its ending still counts.
  dir.write("ZOBEK.CNF", "x\r\nB\r\n\r\n12");
  EXPECT_EQ(read_utility_config(dir.dir(), &days), UtilityError::kNone);
  EXPECT_EQ(days.days, 12);
}

TEST(ExpiryDays, EachLineGivesTheDaysBeforeItsFirstComma) {
  TempDir dir;
  dir.write_lines("CATEGORY.DAT", {"01 30,@X0EFOR SALE", "  02   7 days,@X0BWANTED, ALL",
                                   "03 12 no comma", "04 400,@X0AHOMES", "05 ,@X0FEMPTY"});
  ExpiryDays days;
  days.fill(DayLimit(99));
  ASSERT_EQ(read_expiry_days(dir.dir(), &days), UtilityError::kNone);
  EXPECT_EQ(days[1], 30);
  EXPECT_EQ(days[2], 7);
  EXPECT_EQ(days[3], 0);
  EXPECT_EQ(days[4], 365);
  EXPECT_EQ(days[5], 0);
  for (int n = 6; n <= kCategoryCount; ++n) EXPECT_EQ(days[n], 0) << n;
}

TEST(ExpiryDays, TheThreeLeadingCharactersAreNotDays) {
  TempDir dir;
  dir.write_lines("CATEGORY.DAT", {"9999,@X0EX", "12", "1 5,@X0EY"});
  ExpiryDays days;
  ASSERT_EQ(read_expiry_days(dir.dir(), &days), UtilityError::kNone);
  EXPECT_EQ(days[1], 9);  // "999" dropped, "9," left
  EXPECT_EQ(days[2], 0);
  EXPECT_EQ(days[3], 0);  // "1 5" are the three characters: "," holds no digit
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(days[n].suspect) << n;
}

TEST(ExpiryDays, LinesAfterTheTwentiethAreIgnored) {
  TempDir dir;
  std::vector<std::string> lines(21, "01 10,@X0EX");
  lines[19] = "20 20,@X0EX";
  lines[20] = "21 99,@X0EX";
  dir.write_lines("CATEGORY.DAT", lines);
  ExpiryDays days;
  ASSERT_EQ(read_expiry_days(dir.dir(), &days), UtilityError::kNone);
  EXPECT_EQ(days[19], 10);
  EXPECT_EQ(days[20], 20);
}

TEST(ExpiryDays, AMissingFileIsErrorThree) {
  TempDir dir;
  ExpiryDays days;
  EXPECT_EQ(read_expiry_days(dir.dir(), &days), UtilityError::kCategory);
}

}  // namespace
}  // namespace zobek::test
