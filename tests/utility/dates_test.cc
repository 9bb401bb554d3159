// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/dates.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zobek {
namespace {

TEST(DayOfYear, CountsTheMonthsBeforeAndTheLeapDay) {
  EXPECT_EQ(day_of_year(1995, 1, 1), 1);
  EXPECT_EQ(day_of_year(1995, 3, 7), 66);
  EXPECT_EQ(day_of_year(1995, 12, 31), 365);
  EXPECT_EQ(day_of_year(1996, 12, 31), 366);
  EXPECT_EQ(day_of_year(2000, 3, 1), 61);  // divisible by 400: leap
  EXPECT_EQ(day_of_year(1900, 3, 1), 60);  // divisible by 100 only: common
  EXPECT_EQ(day_of_year(1996, 2, 29), 60);
}

TEST(DayOfYear, MonthOutsideTheYearIsTheNearestMonth) {
  EXPECT_EQ(day_of_year(1995, 0, 5), 5);
  EXPECT_EQ(day_of_year(1995, 13, 5), 334 + 5);
  EXPECT_EQ(day_of_year(1995, 99, 1), 335);
}

struct AgeCase {
  const char* date;
  CivilDate today;
  int64_t age;
};
// Names the case in test listings.
void PrintTo(const AgeCase& c, std::ostream* os) { *os << '"' << c.date << '"'; }

class AgeInDays : public ::testing::TestWithParam<AgeCase> {};

TEST_P(AgeInDays, Gives) {
  const AgeCase& c = GetParam();
  EXPECT_EQ(age_in_days(c.date, c.today), c.age) << c.date;
}

constexpr CivilDate k19950307{1995, 3, 7};

INSTANTIATE_TEST_SUITE_P(
    Table, AgeInDays,
    ::testing::Values(
        // Today counts as 1, yesterday 2, any later day 0.
        AgeCase{"19950307", k19950307, 1}, AgeCase{"19950306", k19950307, 2},
        AgeCase{"19950401", k19950307, 0}, AgeCase{"19960101", k19950307, 0},
        AgeCase{"19950308", k19950307, 0},
        // Last year.
        AgeCase{"19941231", k19950307, 67}, AgeCase{"19940307", k19950307, 366},
        AgeCase{"19950101", k19950307, 66},
        // Leap years, in the year and across its end.
        AgeCase{"20000228", CivilDate{2000, 3, 1}, 3},
        AgeCase{"19990228", CivilDate{1999, 3, 1}, 2},
        AgeCase{"19961231", CivilDate{1997, 1, 1}, 2},
        AgeCase{"19960101", CivilDate{1997, 1, 1}, 367},
        AgeCase{"19000228", CivilDate{1900, 3, 1}, 2},
        // Two and more calendar years back: the true age, older than any
        // limit of 365 days.
        AgeCase{"19930615", k19950307, 631}, AgeCase{"19931231", k19950307, 432},
        AgeCase{"19800101", CivilDate{2026, 12, 21}, 17157},
        // Damaged dates never upset the count: blanks read as year 0, a
        // month of 13 as December, day 32 of January as 1 February, day 0 as
        // the last day of the month before.
        AgeCase{"19951305", CivilDate{1995, 12, 5}, 1},
        AgeCase{"19950132", CivilDate{1995, 2, 1}, 1},
        AgeCase{"19950300", CivilDate{1995, 2, 28}, 1}, AgeCase{"1995", k19950307, 67},
        AgeCase{"", k19950307, 728726}, AgeCase{"        ", k19950307, 728726}));

}  // namespace
}  // namespace zobek
