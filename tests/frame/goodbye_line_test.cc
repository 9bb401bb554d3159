// SPDX-License-Identifier: GPL-2.0-or-later
// The goodbye line at the end of a whole session, for board names of every
// length that changes how it is laid out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// One board name and the two rows it must give. The blanks on the left are part of the expected
// text; those at a row's right end are left out.
struct GoodbyeCase {
  // Also becomes part of the gtest name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* what;
  std::string bbs_name;
  // Row 12 and row 13 as the caller sees them.
  std::string row12;
  std::string row13;
};
// Names the case in test listings.
void PrintTo(const GoodbyeCase& c, std::ostream* os) { *os << c.what; }

// Repeats the alphabet, so a shifted or cut name fails to match, and name_of(80) is exactly the
// start of name_of(100).
std::string name_of(size_t n) {
  std::string name;
  for (size_t i = 0; i < n; ++i) name.push_back(static_cast<char>('A' + i % 26));
  return name;
}

class GoodbyeLineTest : public ::testing::TestWithParam<GoodbyeCase> {};

TEST_P(GoodbyeLineTest, IsCentred) {
  const GoodbyeCase& c = GetParam();
  DoorRun run;
  run.door.write_lines("ZOBEK.CNF", {"comment", c.bbs_name, "", "30"});
  run.caller().type("Q");
  run.run();
  VirtualScreen s = run.closing_screen();
  EXPECT_EQ(s.row(12), c.row12);
  EXPECT_EQ(s.row(13), c.row13);
}

// The left margin is (80 - length) / 2, rounded down. "TEST BOARD" makes a line of 20 + 10 = 30
// characters, hence 25 blanks. Sixty letters fill the row exactly; sixty-one would need 81, so the
// name moves to row 13 behind 9 blanks.
INSTANTIATE_TEST_SUITE_P(
    Names, GoodbyeLineTest,
    ::testing::Values(GoodbyeCase{"empty", "", std::string(30, ' ') + "Returning you to...", ""},
                      GoodbyeCase{"ten", "TEST BOARD",
                                  std::string(25, ' ') + "Returning you to... TEST BOARD", ""},
                      GoodbyeCase{"blanks_kept_and_counted", "  BOARD  ",
                                  std::string(25, ' ') + "Returning you to...   BOARD", ""},
                      GoodbyeCase{"sixty", name_of(60), "Returning you to... " + name_of(60), ""},
                      GoodbyeCase{"sixty_one", name_of(61),
                                  std::string(30, ' ') + "Returning you to....",
                                  std::string(9, ' ') + name_of(61)},
                      GoodbyeCase{"cut_to_eighty", name_of(100),
                                  std::string(30, ' ') + "Returning you to....", name_of(80)}),
    [](const ::testing::TestParamInfo<GoodbyeCase>& param) { return param.param.what; });

TEST(GoodbyeColoursTest, NameOnItsOwnRow) {
  DoorRun run;
  run.door.write_lines("ZOBEK.CNF", {"comment", name_of(61), ""});
  run.caller().type("Q");
  run.run();
  VirtualScreen s = run.closing_screen();
  // Columns count from 1 here, so 31 and 10 stand for margins of 30 and 9 blanks.
  EXPECT_SCREEN(s, 31, 12, "Returning you to....", "@X0E");
  EXPECT_SCREEN(s, 10, 13, name_of(61), "@X0C");
}

}  // namespace
}  // namespace zobek::test
