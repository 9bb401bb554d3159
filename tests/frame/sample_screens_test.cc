// SPDX-License-Identifier: GPL-2.0-or-later
// The sample door directory that a new sysop copies (sample/): each of its
// screen files, played through the kit, leaves free every place the door
// writes to and scrolls nothing; its configuration files parse; and a whole
// session runs on it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "door/frame/config_files.h"
#include "platform/cp437.h"
#include "platform/virtual_screen.h"
#include "shared/door_dir.h"
#include "shared/text.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

const DoorDir kSample(ZOBEK_SAMPLE_DIR, &posix_file_system());

struct Region {
  int x, y, width;
};

// Something the file itself draws, at a place that a scroll would move.
struct Mark {
  int x, y;
  std::string text;  // CP437
};

struct ScreenCase {
  const char* name;
  std::vector<Region> blank;   // the door writes here over nothing
  std::vector<Region> dotted;  // the field editor expects its free places here
  std::vector<Mark> marks;
};

// gtest names a failing case by its screen file.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

std::vector<Region> rows(int x, int first, int last, int width) {
  std::vector<Region> r;
  for (int y = first; y <= last; ++y) r.push_back({x, y, width});
  return r;
}

std::vector<Region> join(std::vector<Region> a, const std::vector<Region>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The ad card: category, seller, date, contact line and the prompts of row
// 21 are written over blanks; the editable fields sit on dots.
const std::vector<Region> kCardBlank = {
    {8, 7, 33}, {14, 10, 40}, {43, 12, 10}, {23, 14, 43}, {20, 21, 35}};
const std::vector<Region> kCardFields =
    join({{14, 11, 20}, {43, 11, 14}, {64, 11, 5}, {15, 12, 10}}, rows(8, 15, 20, 60));

// The message card: header, names, title, date, price and the prompts of
// row 21 over blanks; the phone and the six lines on dots.
const std::vector<Region> kMessageBlank = {{15, 7, 16},  {18, 9, 40},  {18, 10, 40}, {18, 11, 20},
                                           {46, 11, 10}, {19, 12, 10}, {16, 21, 46}};
const std::vector<Region> kMessageFields = join({{46, 12, 14}}, rows(8, 15, 20, 60));

// Every card is a double frame under a banner: its corners are marks.
const std::vector<Mark> kCardMarks = {
    {1, 1, "\xDC\xDC\xDC"}, {1, 5, "\xC9"}, {80, 5, "\xBB"}, {1, 22, "\xC8"}, {80, 22, "\xBC"}};

const std::vector<ScreenCase>& Cases() {
  static const std::vector<ScreenCase> cases = {
      // Names from column 5, the menu panel, the title and the board's name.
      {"ADM.SCR",
       join(join(rows(5, 1, 20, 33), rows(43, 3, 19, 36)), {{52, 1, 18}, {1, 22, 80}}),
       {},
       {{1, 1, " 1."}, {42, 1, "\xC9"}, {79, 20, "\xBC"}}},
      {"INST.SCR", {}, {}, {{1, 1, "\xDC\xDC\xDC"}, {3, 6, "V"}, {1, 23, "\xDC\xDC\xDC"}}},
      {"ADCRD.SCR", kCardBlank, kCardFields, kCardMarks},
      // Viewing: the door adds the dots itself when the seller edits, and
      // asks "Delete this AD?" on row 21 out to column 56.
      {"ADCRDV.SCR", join(join(kCardBlank, kCardFields), {{23, 21, 34}}), {}, kCardMarks},
      {"ADCRDM.SCR", kMessageBlank, kMessageFields, kCardMarks},
      // Reading: the reader blanks one message's texts before the next.
      {"ADCRDVM.SCR", join(kMessageBlank, kMessageFields), {}, kCardMarks},
  };
  return cases;
}

// The caller's screen after the door's clear-screen and the file.
VirtualScreen Shown(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(kSample.read_all(name, &bytes)) << name << " is missing from the sample";
  StartedKit k;
  k.door.write(name, bytes);
  k.kit->clear_screen();
  k.kit->display_file(name);
  k.kit->key_ready();  // a poll sends what is buffered, as before every prompt
  return k.screen();
}

::testing::AssertionResult IsBlank(const VirtualScreen& screen, const Region& r) {
  for (int i = 0; i < r.width; ++i) {
    const Cell& c = screen.cell(r.x + i, r.y);
    if (c.ch != ' ' || c.bg != 0) {
      return ::testing::AssertionFailure()
             << "column " << r.x + i << ", row " << r.y << " holds \"" << cp437_to_utf8(c.ch)
             << "\" in " << screen.colour_code(r.x + i, r.y) << "; the door writes there\n"
             << screen.dump();
    }
  }
  return ::testing::AssertionSuccess();
}

class SampleScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SampleScreenTest, LeavesTheDoorsPlacesFree) {
  const ScreenCase& c = GetParam();
  VirtualScreen screen = Shown(c.name);
  for (const Region& r : c.blank) EXPECT_TRUE(IsBlank(screen, r));
  for (const Region& r : c.dotted) {
    // The editor rubs a character out with "@X0F.", so the dots match it.
    EXPECT_SCREEN(screen, r.x, r.y, std::string(r.width, '.'), "@X0F");
  }
}

TEST_P(SampleScreenTest, ScrollsNothing) {
  const ScreenCase& c = GetParam();
  VirtualScreen screen = Shown(c.name);
  for (const Mark& m : c.marks) EXPECT_SCREEN(screen, m.x, m.y, m.text);
  // A character on row 25 could scroll a DOS console at its last column.
  EXPECT_EQ(screen.row(25), "") << screen.dump();
}

TEST_P(SampleScreenTest, IsCompleteOverAnyScreen) {
  // The door shows every one of them over whatever was there before (the
  // main screen even without a clear-screen), so each clears it first.
  const ScreenCase& c = GetParam();
  std::string bytes;
  ASSERT_TRUE(kSample.read_all(c.name, &bytes));
  EXPECT_EQ(bytes.rfind("@X07\x1b[2J", 0), 0u) << c.name;
  EXPECT_EQ(bytes.find('\n'), std::string::npos) << c.name << ": rows are placed, not fed";
}

std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& param) {
  std::string name = param.param.name;
  return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Sample, SampleScreenTest, ::testing::ValuesIn(Cases()), CaseName);

TEST(SampleMainScreenTest, NumbersTheTwentyCategoriesAsTheDoorMarksThem) {
  VirtualScreen screen = Shown("ADM.SCR");
  for (int n = 1; n <= 20; ++n) {
    const std::string number = (n < 10 ? " " : "") + std::to_string(n) + ".";
    // The door repaints a searched category's number in @X0F afterwards.
    EXPECT_SCREEN(screen, 1, n, number, "@X0F");
  }
}

// The raw lines of a sample text file, which must each end in CR LF.
std::vector<std::string> Lines(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(kSample.read_all(name, &bytes)) << name;
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      ADD_FAILURE() << name << ": the last line has no CR LF";
      end = bytes.size();
    }
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

TEST(SampleFilesTest, ConfigHasTheBoardNameAndTheMessageExpiry) {
  std::vector<std::string> lines = Lines("ZOBEK.CNF");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "ZOBEK Demo BBS");
  EXPECT_EQ(lines[3], "30");

  std::string bbs_name;
  DoorError error = read_config(kSample, bbs_name);
  EXPECT_EQ(error, DoorError::kNone);
  EXPECT_EQ(bbs_name, "ZOBEK Demo BBS");
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

TEST(SampleFilesTest, TwentyCategoriesWithDaysColourAndName) {
  std::vector<std::string> lines = Lines("CATEGORY.DAT");
  ASSERT_EQ(lines.size(), 20u);
  for (int n = 1; n <= 20; ++n) {
    const std::string& line = lines[n - 1];
    const std::string number = two_digits(n) + " ";
    EXPECT_EQ(line.substr(0, 3), number) << line;
    size_t comma = line.find(',');
    ASSERT_NE(comma, std::string::npos) << line;
    std::string days = line.substr(3, comma - 3);
    ASSERT_FALSE(days.empty()) << line;
    for (char d : days) EXPECT_TRUE(d >= '0' && d <= '9') << line;
    EXPECT_GE(std::stoi(days), 30) << line;
    EXPECT_LE(std::stoi(days), 90) << line;
    std::string rest = line.substr(comma + 1);
    ASSERT_GE(rest.size(), 5u) << line;
    EXPECT_EQ(rest.substr(0, 2), "@X") << line;
    EXPECT_TRUE(IsUpperHex(rest[2]) && IsUpperHex(rest[3])) << line;
    std::string name = rest.substr(4);
    EXPECT_GE(name.size(), 1u) << line;
    EXPECT_LE(name.size(), 33u) << line;
    EXPECT_NE(name.front(), ' ') << line;
    EXPECT_NE(name.back(), ' ') << line;
  }

  CategoryTable categories;
  DoorError error = read_categories(kSample, categories);
  EXPECT_EQ(error, DoorError::kNone);
  EXPECT_EQ(categories[1].name, "FOR SALE - COMPUTERS");
  EXPECT_EQ(categories[1].colour, "@X0B");
  // A comma after the first one belongs to the name.
  EXPECT_EQ(categories[12].name, "BOOKS, GAMES & HOBBIES");
}

TEST(SampleFilesTest, NobodyIsJanitor) { EXPECT_EQ(kSample.size_of("PEOPLE.FIL"), 0); }

// The whole sample directory serves as a door directory: the main screen
// comes up complete, the instructions show, and Q says goodbye.
TEST(SampleDoorTest, RunsAWholeSession) {
  DoorRun run;
  run.door.copy_from(ZOBEK_SAMPLE_DIR);
  VirtualScreen menu, instructions;
  // The sample asks the terminal whether it takes UTF-8; this one answers
  // column 3, as a CP437 terminal does. Each snapshot waits for the door to
  // ask for a key, past its polls.
  run.caller().key("\x1b[1;3R");
  run.caller().snapshot(&menu).key("I").snapshot(&instructions).key(" ").key("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(run.platform.diagnostics.empty()) << run.platform.diagnostics.front();
  EXPECT_EQ(run.platform.caller.sent.find("\r\xc3\xa9\x1b[6n"), 0u);

  EXPECT_SCREEN(menu, 1, 1, " 1. FOR SALE - COMPUTERS");
  EXPECT_SCREEN(menu, 5, 1, "FOR SALE - COMPUTERS", "@X0B");
  EXPECT_SCREEN(menu, 1, 20, "20. MISCELLANEOUS");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU", "@X09");
  EXPECT_SCREEN(menu, 55, 14, "Q uit to BBS");
  EXPECT_SCREEN(menu, 34, 22, "ZOBEK Demo BBS", "@X0C");
  EXPECT_SCREEN(menu, 42, 1, "\xC9\xCD");  // the panel's frame survived the menu
  EXPECT_SCREEN(instructions, 21, 24, "Press any key to return to the main menu");
}

}  // namespace
}  // namespace zobek::test
