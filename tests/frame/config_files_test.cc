// SPDX-License-Identifier: GPL-2.0-or-later
// The readers of ZOBEK.CNF, PEOPLE.FIL and CATEGORY.DAT, each against a
// file written into a temporary door directory.
#include "door/frame/config_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// ---- ZOBEK.CNF --------------------------------------------------------------

struct ConfigCase {
  // Doubles as the test's name, so it may hold only letters, digits and underscores and must
  // differ from case to case.
  const char* what;
  std::string bytes;
  DoorError error;
  // The expected name on failure too, where it has to be empty.
  std::string bbs_name;
};
// Names the case in test listings.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.what; }

class ReadConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ReadConfigTest, ReadsTheBoardName) {
  const ConfigCase& c = GetParam();
  TempDir dir;
  dir.write("ZOBEK.CNF", c.bytes);
  // Starts filled, so that the cases expecting an empty name show that the reader cleared it and
  // did not merely leave it alone.
  std::string bbs_name = "left over";
  DoorError error = read_config(dir.dir(), bbs_name);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(bbs_name, c.bbs_name);
}

// The name is the second line, taken with its blanks and case and cut to 80 characters. The file
// needs at least three lines: a blank one counts, and so does a last one without an ending. With
// only two, the name is not handed out although its line was there.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadConfigTest,
    ::testing::Values(ConfigCase{"four_lines", "comment\r\nMY BOARD\r\n\r\n30\r\n",
                                 DoorError::kNone, "MY BOARD"},
                      ConfigCase{"three_lines_are_enough", "comment\r\nMY BOARD\r\nreserved\r\n",
                                 DoorError::kNone, "MY BOARD"},
                      ConfigCase{"last_line_without_ending", "comment\r\nMY BOARD\r\nreserved",
                                 DoorError::kNone, "MY BOARD"},
                      ConfigCase{"blank_lines_count", "\r\n\r\n\r\n", DoorError::kNone, ""},
                      ConfigCase{"two_lines", "comment\r\nMY BOARD\r\n", DoorError::kConfig, ""},
                      ConfigCase{"empty", "", DoorError::kConfig, ""},
                      ConfigCase{"blanks_and_case_kept", "c\r\n  My Board  \r\nr\r\n",
                                 DoorError::kNone, "  My Board  "},
                      ConfigCase{"name_cut_to_80", "c\r\n" + std::string(100, 'N') + "\r\nr\r\n",
                                 DoorError::kNone, std::string(80, 'N')}),
    [](const ::testing::TestParamInfo<ConfigCase>& param) { return param.param.what; });

TEST(ReadConfigFailureTest, MissingFileIsErrorOne) {
  TempDir dir;
  std::string bbs_name = "left over";
  DoorError error = read_config(dir.dir(), bbs_name);
  EXPECT_EQ(error, DoorError::kConfig);
  EXPECT_EQ(bbs_name, "");
}

TEST(ReadConfigFailureTest, UnreadableFileIsErrorOne) {
  TempDir dir;
  // A folder under the file's name exists but cannot be read as a file. Unlike taking away
  // permissions, this also works when the tests run as root.
  dir.make_folder("ZOBEK.CNF");
  std::string bbs_name;
  DoorError error = read_config(dir.dir(), bbs_name);
  EXPECT_EQ(error, DoorError::kConfig);
}

// ---- PEOPLE.FIL -------------------------------------------------------------

struct JanitorCase {
  const char* what;
  std::vector<std::string> lines;
  std::string caller;
  // Whether the caller is expected to be found; the error is kNone either way, as not being listed
  // is no failure.
  bool listed;
};
// Names the case in test listings.
void PrintTo(const JanitorCase& c, std::ostream* os) { *os << c.what; }

// Puts the name on line others + 1, behind that many different names: 9 gives line ten, 10 gives
// line eleven.
std::vector<std::string> names_then(int others, const std::string& name) {
  std::vector<std::string> lines;
  for (int i = 1; i <= others; ++i) lines.push_back("SOMEBODY " + std::to_string(i));
  lines.push_back(name);
  return lines;
}

class JanitorListTest : public ::testing::TestWithParam<JanitorCase> {};

TEST_P(JanitorListTest, FindsTheCaller) {
  const JanitorCase& c = GetParam();
  TempDir dir;
  dir.write_lines("PEOPLE.FIL", c.lines);
  DoorError error = DoorError{99};
  // Starts as the opposite of the expected answer, so a check that never sets it fails in both
  // directions.
  bool listed = !c.listed;
  error = check_janitor_list(dir.dir(), c.caller, listed);
  EXPECT_EQ(listed, c.listed);
  EXPECT_EQ(error, DoorError::kNone);
}

// Letter case is ignored on both sides, but blanks around a name count, so "john doe " does not
// match. Only the first ten lines are searched. Blank lines do not end the list, and an empty file
// is valid and lists nobody.
INSTANTIATE_TEST_SUITE_P(
    Files, JanitorListTest,
    ::testing::Values(JanitorCase{"same_name", {"JOHN DOE"}, "JOHN DOE", true},
                      JanitorCase{"lower_case_line", {"john doe"}, "JOHN DOE", true},
                      JanitorCase{"lower_case_caller", {"John Doe"}, "john DOE", true},
                      JanitorCase{"trailing_blank", {"john doe "}, "JOHN DOE", false},
                      JanitorCase{"leading_blank", {" JOHN DOE"}, "JOHN DOE", false},
                      JanitorCase{"other_name", {"JANE ROE"}, "JOHN DOE", false},
                      JanitorCase{"empty_file", {}, "JOHN DOE", false},
                      JanitorCase{"line_ten", names_then(9, "JOHN DOE"), "JOHN DOE", true},
                      JanitorCase{"line_eleven", names_then(10, "JOHN DOE"), "JOHN DOE", false},
                      JanitorCase{"after_blank_lines", {"", "", "JOHN DOE"}, "JOHN DOE", true}),
    [](const ::testing::TestParamInfo<JanitorCase>& param) { return param.param.what; });

TEST(JanitorListFailureTest, MissingFileIsErrorTwo) {
  TempDir dir;
  DoorError error = DoorError::kNone;
  // Starts true, so the test shows that a list that cannot be read takes the flag back and leaves
  // nobody marked as listed.
  bool listed = true;
  error = check_janitor_list(dir.dir(), "JOHN DOE", listed);
  EXPECT_FALSE(listed);
  EXPECT_EQ(error, DoorError::kPeople);
}

TEST(JanitorListFailureTest, UnreadableFileIsErrorTwo) {
  TempDir dir;
  dir.make_folder("PEOPLE.FIL");
  DoorError error = DoorError::kNone;
  bool listed = true;
  error = check_janitor_list(dir.dir(), "JOHN DOE", listed);
  EXPECT_FALSE(listed);
  EXPECT_EQ(error, DoorError::kPeople);
}

// ---- CATEGORY.DAT -----------------------------------------------------------

struct CategoryCase {
  const char* what;
  std::string line;
  std::string colour;
  std::string name;
};
// Names the case in test listings.
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.what; }

// Each case is a file of one line, so the result is expected in entry 1; the table is read from 1,
// not 0.
class CategoryLineTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryLineTest, GivesColourAndName) {
  const CategoryCase& c = GetParam();
  TempDir dir;
  dir.write_lines("CATEGORY.DAT", {c.line});
  CategoryTable table;
  DoorError error = read_categories(dir.dir(), table);
  EXPECT_EQ(error, DoorError::kNone);
  EXPECT_EQ(table[1].colour, c.colour);
  EXPECT_EQ(table[1].name, c.name);
}

// What stands before the first comma is dropped; without a comma the whole line is used. Blanks
// and control characters are trimmed, the next four characters become the colour unchecked, and
// the trimmed rest becomes the name, cut to 33. So "01 30 @X0CBOATS", which has no comma, splits
// into "01 3" and "0 @X0CBOATS". A line that ends early gives a short colour and an empty name,
// not an error.
INSTANTIATE_TEST_SUITE_P(
    Lines, CategoryLineTest,
    ::testing::Values(
        CategoryCase{"plain", "01 30,@X0EBOATS", "@X0E", "BOATS"},
        CategoryCase{"blanks_everywhere", "  01   30,  @X0E  BOATS   ", "@X0E", "BOATS"},
        CategoryCase{"tab_and_controls_trimmed", "01 30,\t@X0E\t BOATS\t\r", "@X0E", "BOATS"},
        CategoryCase{"later_comma_in_name", "01 30,@X0EBOATS, CARS", "@X0E", "BOATS, CARS"},
        CategoryCase{"no_comma", "   @X0CBOATS", "@X0C", "BOATS"},
        CategoryCase{"no_comma_with_days", "01 30 @X0CBOATS", "01 3", "0 @X0CBOATS"},
        CategoryCase{"name_cut_to_33", "01 30,@X0A" + std::string(40, 'B'), "@X0A",
                     std::string(33, 'B')},
        CategoryCase{"colour_taken_as_it_stands", "01 30,XYZ1  SHOES", "XYZ1", "SHOES"},
        CategoryCase{"short_after_comma", "01 30,@X0", "@X0", ""},
        CategoryCase{"blank_line", "", "", ""}),
    [](const ::testing::TestParamInfo<CategoryCase>& param) { return param.param.what; });

TEST(ReadCategoriesTest, MissingLinesLeaveEmptyEntries) {
  TempDir dir;
  dir.write_lines("CATEGORY.DAT", {"01 30,@X0EBOATS", "02 10,@X0CCARS"});
  CategoryTable table;
  // An old value in an entry the file has no line for, to show that the reader resets the table
  // and does not only fill in what it finds.
  table[5].name = "left over";
  DoorError error = read_categories(dir.dir(), table);
  EXPECT_EQ(error, DoorError::kNone);
  EXPECT_EQ(table[2].name, "CARS");
  for (int i = 3; i <= 20; ++i) {
    EXPECT_EQ(table[i].name, "") << "category " << i;
    // An entry without a line gets this default colour, whereas a blank line in the file gives an
    // empty one.
    EXPECT_EQ(table[i].colour, "@X0F") << "category " << i;
  }
}

TEST(ReadCategoriesTest, LinesAfterTheTwentiethAreIgnored) {
  TempDir dir;
  std::vector<std::string> lines;
  // Every line carries the same leading "00", so it can only be the position in the file that
  // picks the entry.
  for (int i = 1; i <= 21; ++i) lines.push_back("00 0,@X0FNAME " + std::to_string(i));
  dir.write_lines("CATEGORY.DAT", lines);
  CategoryTable table;
  DoorError error = read_categories(dir.dir(), table);
  EXPECT_EQ(error, DoorError::kNone);
  EXPECT_EQ(table[20].name, "NAME 20");
}

// A missing file is an error, while a file with too few lines is not.
TEST(ReadCategoriesTest, MissingFileIsErrorFour) {
  TempDir dir;
  CategoryTable table;
  DoorError error = read_categories(dir.dir(), table);
  EXPECT_EQ(error, DoorError::kCategory);
}

TEST(ReadCategoriesTest, UnreadableFileIsErrorFour) {
  TempDir dir;
  // The folder is found under the right name but fails on reading, and that gives the same error
  // as a missing file.
  dir.make_folder("CATEGORY.DAT");
  CategoryTable table;
  DoorError error = read_categories(dir.dir(), table);
  EXPECT_EQ(error, DoorError::kCategory);
}

}  // namespace
}  // namespace zobek::test
