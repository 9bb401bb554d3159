// SPDX-License-Identifier: GPL-2.0-or-later
// Viewing ads through the real door: the walk over the categories with
// their numbers lit, the list fifteen at a time, the choice of an ad and the
// ad view with the prompt that fits the caller, and what an edit, a
// deletion or a message from the view leaves on disk.
#include "door/ads/view_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/ads/edit_delete_ad.h"
#include "platform/file_system.h"
#include "shared/records.h"
#include "tests/ads/card_screen.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

// Ad i is record i - 1 of the file once written, and its price is i, so a row on the screen can be
// traced back to its record. The title pads the number to two places, "Ad  7" or "Ad 12", and the
// tests below compare it in that form.
std::vector<AdRecord> numbered_ads(int n, const std::string& seller = "JANE ROE") {
  std::vector<AdRecord> ads;
  for (int i = 1; i <= n; ++i) {
    ads.push_back(test_ad(seller, "Ad " + two_places(i), std::to_string(i)));
  }
  return ads;
}

// Each time the digit of a category's number at the left of the screen
// changes its colour while the bytes play: the category and the new colour.
std::vector<std::pair<int, std::string>> number_colours(const std::string& sent) {
  // The bytes are replayed one at a time into a fresh screen, because a number may be lit and put
  // out again long before the door next waits, and a snapshot would miss it.
  std::vector<std::pair<int, std::string>> changes;
  VirtualScreen screen;
  // Indexed by the category number itself, so slot 0 stays unused. The empty strings match no
  // colour, which makes the first drawing of each number count as a change too.
  std::vector<std::string> last(kCategoryCount + 1);
  for (char c : sent) {
    screen.feed(std::string_view(&c, 1));
    for (int n = 1; n <= kCategoryCount; ++n) {
      // The last digit: " 7." and "12." both end at column 2.
      if (screen.text(2, n, 1) != std::to_string(n % 10)) continue;
      // Reached only while row n shows its own digit. What else passes through that cell leaves
      // the remembered colour alone, so a redraw in the same colour adds no change.
      const std::string colour = screen.colour_code(2, n);
      if (colour != last[static_cast<size_t>(n)]) {
        last[static_cast<size_t>(n)] = colour;
        changes.emplace_back(n, colour);
      }
    }
  }
  return changes;
}

// A test first writes the door's files, then scripts all keys and snapshots, and only then calls
// run.run(), which plays the script. The snapshots hold nothing worth checking before that call
// returns. Where script_done() is expected, it shows that the door took the scripted keys to the
// last one.
class ViewAdsTest : public ::testing::Test {
 protected:
  ScriptedLine& caller() { return run.caller(); }
  // V, the category (empty: all) and Enter at the panel.
  void view(const std::string& category = "") {
    caller().type("V");
    if (!category.empty()) caller().type("C").type(category + "\r");
    caller().type("\r");
  }
  // Counts in the raw bytes of the whole session, not on a screen, so a text that was erased later
  // still counts. The text must have been sent in one piece: a colour code in the middle would
  // hide it.
  size_t count_of(const std::string& text) const {
    size_t n = 0;
    for (size_t at = sent().find(text); at != std::string::npos; at = sent().find(text, at + 1)) {
      ++n;
    }
    return n;
  }
  const std::string& sent() const { return run.platform.caller.sent; }

  DoorRun run;
};

TEST_F(ViewAdsTest, FortyAdsArePagedFifteenFifteenAndTen) {
  write_ads(run.door, 3, numbered_ads(40));
  VirtualScreen first, second, last, ignored, menu;
  view("3");
  caller().snapshot(&first).type("C").snapshot(&second).type("c").snapshot(&last);
  caller().type("C").snapshot(&ignored).type("Q").snapshot(&menu).type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(first, 43, 3, " 1.", "@X0F");
  EXPECT_SCREEN(first, 47, 3, "Ad  1", "@X0E");
  EXPECT_SCREEN(first, 68, 3, "$1", "@X0C");
  EXPECT_SCREEN(first, 43, 17, "15.");
  EXPECT_SCREEN(first, 47, 17, "Ad 15");
  EXPECT_SCREEN(first, 43, 18, "   P revious page  S ave This Search");
  EXPECT_SCREEN(first, 46, 18, "P revious page", "@X01");  // the first page
  EXPECT_SCREEN(first, 46, 19, "Q uit  C ontinue  [#1-15] [..]");
  EXPECT_SCREEN(first, 53, 19, "C ontinue", "@X0B");
  EXPECT_SCREEN(first, 73, 19, "..", "@X0F");
  EXPECT_EQ(first.where_x(), 73);
  EXPECT_EQ(first.where_y(), 19);
  EXPECT_SCREEN(first, 1, 3, " 3.", "@X09");

  EXPECT_SCREEN(second, 47, 3, "Ad 16");  // the former 16th heads page two
  EXPECT_SCREEN(second, 43, 3, " 1.");
  EXPECT_SCREEN(second, 47, 17, "Ad 30");

  EXPECT_SCREEN(last, 47, 3, "Ad 31");
  EXPECT_SCREEN(last, 43, 12, "10.");
  EXPECT_SCREEN(last, 47, 12, "Ad 40");
  for (int y = 13; y <= 17; ++y) EXPECT_SCREEN(last, 43, y, std::string(36, ' '));
  EXPECT_SCREEN(last, 46, 19, "Q uit  C ontinue  [#1-10] [..]");
  EXPECT_SCREEN(last, 53, 19, "C ontinue", "@X01");
  EXPECT_EQ(ignored.dump(), last.dump());

  EXPECT_SCREEN(menu, 1, 3, " 3.", "@X0F");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 43, 3, std::string(13, ' '));
  EXPECT_EQ(count_of("NO RECORDS FOUND!!"), 0u);
}

// Category 5 gets a line without a name and has to be passed over without its number being lit.
// The other nineteen are each lit and put back before the next one, and the message comes once, at
// the end of the walk, not once for each empty category.
TEST_F(ViewAdsTest, WalkOverNoAdsLightsEachNamedNumberThenFindsNothing) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    lines.push_back(n + " 30,@X0E" + (i == 5 ? "" : "CATEGORY " + std::to_string(i)));
  }
  run.door.write_lines("CATEGORY.DAT", lines);
  VirtualScreen menu;
  view();
  caller().snapshot(&menu).type("Q");
  run.run();

  std::vector<std::pair<int, std::string>> expected;
  for (int n = 1; n <= 20; ++n) {
    if (n == 5) continue;
    // @X09 is the lit colour of the category being searched, @X0F the colour it returns to.
    // Pushing both in turn also fixes the order: a number has to go out before the next one
    // lights.
    expected.emplace_back(n, "@X09");
    expected.emplace_back(n, "@X0F");
  }
  std::vector<std::pair<int, std::string>> seen = number_colours(sent());
  // The first change of each row is ADM.SCR drawing its own number.
  std::vector<std::pair<int, std::string>> lit;
  // Remembers which numbers have been seen once, so that just the first change of each is dropped
  // and the later ones are kept in their order.
  std::vector<bool> drawn(21);
  for (const auto& [n, colour] : seen) {
    if (!drawn[static_cast<size_t>(n)]) {
      drawn[static_cast<size_t>(n)] = true;
      continue;
    }
    lit.emplace_back(n, colour);
  }
  EXPECT_EQ(lit, expected);
  EXPECT_EQ(count_of("NO RECORDS FOUND!!"), 1u);
  EXPECT_GE(run.platform.clock.now_ms(), 3000);
  // The blanks on both sides are part of the check, so remains of the message beside the menu
  // entry would fail it.
  EXPECT_SCREEN(menu, 52, 10, std::string(3, ' ') + "D elete an Ad" + std::string(2, ' '));
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
}

TEST_F(ViewAdsTest, WalkListsEachCategoryWithMatchesAndEndsInNoRecords) {
  write_ads(run.door, 2, numbered_ads(2));
  write_ads(run.door, 7, {test_ad("JANE ROE", "Seventh")});
  VirtualScreen two, seven;
  view();
  caller().snapshot(&two).type("C").snapshot(&seven).type("C").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  // Every entry names its category in the walk of all.
  EXPECT_SCREEN(two, 43, 3, " 1. 02 Ad  1");
  EXPECT_SCREEN(two, 1, 2, " 2.", "@X09");
  EXPECT_SCREEN(two, 1, 1, " 1.", "@X0F");
  EXPECT_SCREEN(two, 53, 19, "C ontinue", "@X0B");  // more categories follow
  EXPECT_SCREEN(two, 46, 19, "Q uit  C ontinue  [#1-2]  [..]");
  EXPECT_SCREEN(seven, 43, 3, " 1. 07 Seventh");
  // The count goes on across the categories.
  EXPECT_SCREEN(seven, 44, 2, "Ads 3-3 (3 found so far)");
  EXPECT_SCREEN(seven, 43, 4, std::string(36, ' '));
  EXPECT_SCREEN(seven, 1, 2, " 2.", "@X0F");
  EXPECT_SCREEN(seven, 1, 7, " 7.", "@X09");
  EXPECT_EQ(count_of("NO RECORDS FOUND!!"), 1u);
  EXPECT_LT(sent().find("Seventh"), sent().rfind("NO RECORDS FOUND!!"));
}

// Category 20 is the last, so even in a walk over all categories nothing can follow its last page.
// C is dimmed and ignored, the first Q leaves the list, and the message for an empty search does
// not appear.
TEST_F(ViewAdsTest, LastPageOfCategoryTwentyDimsContinue) {
  write_ads(run.door, 20, numbered_ads(1));
  VirtualScreen list;
  view();
  caller().snapshot(&list).type("C").type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());
  EXPECT_SCREEN(list, 1, 20, "20.", "@X09");
  EXPECT_SCREEN(list, 53, 19, "C ontinue", "@X01");
  EXPECT_EQ(count_of("NO RECORDS FOUND!!"), 0u);
}

// Category 3 has an ad, but the search is for category 4, so an ad of another category must not
// keep the message away. The number is back in @X0F once the menu returns.
TEST_F(ViewAdsTest, OneCategoryWithoutMatchesShowsNoRecordsForThreeSeconds) {
  write_ads(run.door, 3, {test_ad("JANE ROE", "Oak")});
  VirtualScreen menu;
  view("4");
  caller().snapshot(&menu).type("Q");
  run.run();
  EXPECT_EQ(count_of("NO RECORDS FOUND!!"), 1u);
  EXPECT_GE(run.platform.clock.now_ms(), 3000);
  EXPECT_SCREEN(menu, 1, 4, " 4.", "@X0F");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
}

// A search that fails reads like an empty one, "NO RECORDS FOUND!!" for
// three seconds, and hands error 3 with its category back to the menu loop:
// viewing one category, editing and deleting.
class FailedSearchTest : public SessionTest {
 protected:
  // The one ad in category 3 would be found if the read succeeded, so the message can come only
  // from the failure. The name set here is copied into each session the test builds.
  FailedSearchTest() {
    s.categories[3].name = "CATEGORY 3";
    write_ads(started.door, 3, {test_ad("JOHN DOE", "Oak")});
  }
};

TEST_F(FailedSearchTest, ShowsNoRecordsAndLeavesTheAdFilesError) {
  struct Feature {
    const char* keys;
    void (*run)(DoorSession&);
  };
  // The features are called directly, without the menu, so the keys begin inside them. Viewing
  // needs C, the category with Enter and a second Enter to accept the panel, while editing and
  // deleting take the category at once.
  for (const Feature& f :
       {Feature{"C3\r\r", view_ads}, Feature{"3\r", edit_ad}, Feature{"3\r", delete_ad}}) {
    SCOPED_TRACE(f.keys);
    FaultyFileSystem fs(posix_file_system());
    const DoorDir faulty(started.door.path(), &fs);
    // Each feature gets its own session over its own faulty file system, so an error number left
    // by one cannot pass for the error of the next.
    DoorSession session{kit(), faulty};
    session.categories = s.categories;
    fs.fail_call(FsCall::kRead, 1);
    // The caller's line and the clock are shared by the three rounds and keep adding up. Both are
    // measured from here, or the message and the wait of the first round would satisfy the later
    // ones.
    const size_t sent_before = started.platform.caller.sent.size();
    const int64_t slept_before = started.platform.clock.slept_ms;
    caller().type(f.keys);
    f.run(session);
    // Proves that the planned read was reached. Without it, a search that never opened the file
    // would look the same on the screen.
    EXPECT_TRUE(fs.failed());
    EXPECT_EQ(session.error_number, DoorError::kAdFile);
    EXPECT_EQ(session.error_category, 3);
    EXPECT_NE(started.platform.caller.sent.find("NO RECORDS FOUND!!", sent_before),
              std::string::npos);
    EXPECT_GE(started.platform.clock.slept_ms - slept_before, 3000);
  }
}

// The category holds sixteen ads, but the first page numbers just fifteen, so 16 is refused
// although such an ad exists. 0 is refused as well, while 07 is taken as 7. A refusal puts the
// dots back with the cursor on them and leaves the page as it was.
TEST_F(ViewAdsTest, NumbersOutsideTheListAreRefused) {
  write_ads(run.door, 3, numbered_ads(16));
  VirtualScreen sixteen, zero, card;
  view("3");
  caller().type("16\r").snapshot(&sixteen).type("0\r").snapshot(&zero);
  // The three Qs leave the card, the list and the menu in that order.
  caller().type("07\r").snapshot(&card).type("Q").type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());
  for (const VirtualScreen* s : {&sixteen, &zero}) {
    EXPECT_SCREEN(*s, 73, 19, "..", "@X0F");
    EXPECT_SCREEN(*s, 47, 3, "Ad  1");
    EXPECT_EQ(s->where_x(), 73);
  }
  EXPECT_SCREEN(card, 1, 25, "ADCRDV.SCR");
  EXPECT_SCREEN(card, 14, 11, "Ad  7");
}

// Keys typed at the list of 16 ads; the card opened, or none (0) when the
// list still waits with its dots back.
struct ChoiceCase {
  const char* name;
  const char* keys;
  int opened;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ListChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The panel is opened with the same keys each time and the case's keys go to the list. The name of
// the screen at the foot, row 25, tells which of the two stands: ADM.SCR under the list,
// ADCRDV.SCR under an opened card.
TEST_P(ListChoiceTest, TakesOneOrTwoDigits) {
  const ChoiceCase& c = GetParam();
  DoorRun run;
  write_ads(run.door, 3, numbered_ads(16));
  VirtualScreen after;
  run.caller().type("V").type("C").type("3\r").type("\r").type(c.keys).snapshot(&after);
  run.run();
  if (c.opened == 0) {
    EXPECT_SCREEN(after, 1, 25, "ADM.SCR");
    EXPECT_SCREEN(after, 73, 19, "..", "@X0F");
    EXPECT_EQ(after.where_x(), 73);
  } else {
    EXPECT_SCREEN(after, 1, 25, "ADCRDV.SCR");
    EXPECT_SCREEN(after, 14, 11, "Ad " + two_places(c.opened));
  }
}

// The list shows 1 to 15, so 7 and 12 are both on the page. In 123 the third digit is dropped and
// Enter opens 12. In the last case the backspace falls on the second place while it is still empty
// and takes back the 1, so both dots return.
const ChoiceCase kChoiceCases[] = {
    {"one_digit", "7\r", 7},
    {"two_digits", "12\r", 12},
    {"third_digit_not_taken", "123\r", 12},
    {"backspace_on_the_empty_second_digit", "1\b", 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, ListChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& param) { return std::string(param.param.name); });

// x is the column where the prompt starts, and first_colour is the colour of its first letter. The
// prompt is held as plain text, and its colours are checked apart from it.
struct PromptCase {
  const char* name;
  const char* seller;
  bool janitor;
  int x;
  const char* prompt;
  const char* first_colour;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class AdViewPromptTest : public ::testing::TestWithParam<PromptCase> {};

// The caller's name stands in PEOPLE.FIL in every case, so the janitor question always comes and
// its answer alone decides the role. The name is listed in small letters and still has to match
// JOHN DOE.
TEST_P(AdViewPromptTest, FitsTheCaller) {
  const PromptCase& c = GetParam();
  DoorRun run;
  run.door.write_lines("PEOPLE.FIL", {"john doe"});
  write_ads(run.door, 3, {test_ad(c.seller, "Oak")});
  VirtualScreen card;
  run.caller().type(c.janitor ? "Y" : "N");
  run.caller().type("V").type("C").type("3\r").type("\r").type("1\r").snapshot(&card);
  run.caller().type("Q").type("Q").type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(card, 14, 10, c.seller);
  // Checked from column 20, so the blanks before the prompt count too: seven of them when it
  // starts at 27, three when it starts at 23.
  EXPECT_SCREEN(card, 20, 21, std::string(static_cast<size_t>(c.x - 20), ' ') + c.prompt);
  EXPECT_SCREEN(card, c.x, 21, std::string(c.prompt).substr(0, 1), c.first_colour);
  // Q uit is the last five characters of each prompt. A prompt of 21 characters starting at 27 has
  // it at 27 + 21 - 5 = 43, and the janitor's, 30 characters from 23, at 48.
  EXPECT_SCREEN(card, c.x + static_cast<int>(std::string(c.prompt).size()) - 5, 21, "Q uit",
                "@X0C");
}

// Being the seller decides first: a janitor looking at his own ad gets the seller's prompt. On the
// ad of somebody else the janitor gains D elete but not E dit.
const PromptCase kPromptCases[] = {
    {"seller", "JOHN DOE", false, 27, "E dit  D elete  Q uit", "@X0F"},
    {"other_caller", "JANE ROE", false, 27, "L eave Message  Q uit", "@X0A"},
    {"janitor", "JANE ROE", true, 23, "L eave Message  D elete  Q uit", "@X0F"},
    {"janitor_as_seller", "JOHN DOE", true, 27, "E dit  D elete  Q uit", "@X0F"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AdViewPromptTest, ::testing::ValuesIn(kPromptCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The deleted ad stays in the file and on the list, dimmed, and its number is refused from then
// on. On disk two bytes may change: the deleted mark of record 1 and the flag of the category.
TEST_F(ViewAdsTest, DeletionFromTheViewDimsTheAdAndMarksOnlyItsRecord) {
  run.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
  write_ads(run.door, 3, numbered_ads(3, "JOHN DOE"));
  const std::string before = run.door.read("AD03.dat");
  VirtualScreen question, list, refused;
  view("3");
  caller().type("2\r").type("D").snapshot(&question).type("Y").snapshot(&list);
  caller().type("2\r").snapshot(&refused).type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  // The question with its padding is 30 columns wide from 23, enough to cover even the longest
  // prompt, the janitor's.
  EXPECT_SCREEN(question, 23, 21, "    Delete this AD? [Y/N]     ", "@X0E");
  EXPECT_SCREEN(list, 43, 4, " 2.", "@X01");
  EXPECT_SCREEN(list, 47, 4, "Ad  2", "@X01");
  EXPECT_SCREEN(list, 68, 4, "$2", "@X01");
  EXPECT_SCREEN(list, 47, 3, "Ad  1", "@X0E");
  EXPECT_SCREEN(list, 1, 3, " 3.", "@X09");  // lit again on the way back
  EXPECT_SCREEN(refused, 73, 19, "..", "@X0F");
  EXPECT_SCREEN(refused, 1, 25, "ADM.SCR");

  const std::string after = run.door.read("AD03.dat");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(record_bytes(after, 0), record_bytes(before, 0));
  EXPECT_EQ(record_bytes(after, 2), record_bytes(before, 2));
  // The expected record is the old one with a single byte changed, so any other change to the ad
  // during the deletion shows up as well.
  std::string deleted = record_bytes(before, 1);
  deleted[kAdDeletedOffset] = 1;
  EXPECT_EQ(record_bytes(after, 1), deleted);
  std::string flags(kDeletionFlagsSize, '\0');
  // The flags count categories from 0, so category 3 has its flag at index 2.
  flags[2] = 1;
  EXPECT_EQ(run.door.read("DELTRK.DAT"), flags);
}

// Each round gets a door of its own, since both start from untouched files. Silence at the
// question has the same effect as n: the caller is back at the list, not at the card, and neither
// file has changed.
TEST_F(ViewAdsTest, DeleteAnsweredNOrLeftSilentChangesNothing) {
  for (bool silent : {false, true}) {
    DoorRun r;
    r.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
    write_ads(r.door, 3, numbered_ads(2, "JOHN DOE"));
    const std::string before = r.door.read("AD03.dat");
    VirtualScreen list;
    r.caller().type("V").type("C").type("3\r").type("\r").type("1\r").type("D");
    if (silent) {
      r.caller().silent_waits(6);
    } else {
      r.caller().type("n");
    }
    r.caller().snapshot(&list).type("Q").type("Q");
    r.run();
    EXPECT_TRUE(r.caller().script_done()) << silent;
    // A deleted ad would have its number in @X01, so the bright colour shows that the list in
    // memory was left alone too.
    EXPECT_SCREEN(list, 43, 3, " 1.", "@X0F");
    EXPECT_EQ(r.door.read("AD03.dat"), before);
    EXPECT_EQ(r.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\0'));
  }
}

TEST_F(ViewAdsTest, EditFromTheViewRewritesTheAdInPlace) {
  std::vector<AdRecord> ads = numbered_ads(3, "JOHN DOE");
  ads[1].title = "Old";
  ads[1].date = "19991231";
  ads[1].description[0] = "First line";
  write_ads(run.door, 3, ads);
  run.keep_ads_for_ever();
  const std::string before = run.door.read("AD03.dat");
  VirtualScreen editing, list;
  view("3");
  caller().type("2\r").type("E").snapshot(&editing);
  caller().type("\b\b\bNew title\r").type("\r\r\r").type("S").type("S").snapshot(&list);
  caller().type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(editing, 14, 11, "Old" + dots(17));
  EXPECT_SCREEN(editing, 17, 11, dots(17), "@X0F");
  EXPECT_SCREEN(editing, 43, 11, "555-0100" + dots(6));
  EXPECT_SCREEN(editing, 64, 11, "X1...");
  EXPECT_SCREEN(editing, 15, 12, "2" + dots(9));
  EXPECT_SCREEN(editing, 8, 15, "First line" + dots(50));
  EXPECT_SCREEN(editing, 8, 16, dots(60));
  EXPECT_SCREEN(editing, 27, 21, std::string(21, ' '));
  EXPECT_EQ(editing.where_x(), 17);
  EXPECT_EQ(editing.where_y(), 11);
  EXPECT_SCREEN(list, 47, 4, "New title");

  const std::string after = run.door.read("AD03.dat");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(record_bytes(after, 0), record_bytes(before, 0));
  EXPECT_EQ(record_bytes(after, 2), record_bytes(before, 2));
  const std::vector<AdRecord> stored = read_ads(run.door, 3);
  EXPECT_EQ(stored[1].title, "New title");
  EXPECT_EQ(stored[1].seller, "JOHN DOE");
  EXPECT_EQ(stored[1].date, "19991231");
  EXPECT_EQ(stored[1].description[0], "First line");
}

// Saving the message has to lead back to the ad it was written about, with the prompt for a caller
// who is not its seller, and not to the list.
TEST_F(ViewAdsTest, MessageFromTheViewReturnsToTheSameCard) {
  write_ads(run.door, 3, {test_ad("JANE ROE", "Oak")});
  VirtualScreen message, card;
  view("3");
  caller().type("1\r").type("L").snapshot(&message);
  // An empty phone and an empty first line, then S ave.
  caller().type("\r\r").type("S").snapshot(&card).type("Q").type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(message, 1, 25, "ADCRDM.SCR");
  EXPECT_SCREEN(card, 1, 25, "ADCRDV.SCR");
  EXPECT_SCREEN(card, 14, 11, "Oak");
  EXPECT_SCREEN(card, 27, 21, "L eave Message  Q uit");
}

// The recipient, the title and the price come from the ad and the sender from the signed-on
// caller. Just the phone and the text are typed.
TEST_F(ViewAdsTest, MessageLeftFromTheViewReachesMessDat) {
  write_ads(run.door, 3, {test_ad("JANE ROE", "Oak table", "100")});
  view("3");
  // The message card: the phone, one line, Enter on the empty second line,
  // then S ave.
  caller().type("1\r").type("L").type("555-1234\r").type("Is it still for sale?\r\r").type("S");
  caller().type("Q").type("Q").type("Q");
  run.run();
  ASSERT_TRUE(run.door.exists(kMessageFile));
  const std::string mess = run.door.read(kMessageFile);
  ASSERT_EQ(mess.size() % kMessageRecordSize, 0u);
  // Must come before the decoding, which reads a whole record from the start of the file.
  ASSERT_GE(mess.size(), kMessageRecordSize);
  const MessageRecord m = decode_message(reinterpret_cast<const uint8_t*>(mess.data()));
  EXPECT_EQ(m.recipient, "JANE ROE");
  EXPECT_EQ(m.sender, "JOHN DOE");
  EXPECT_EQ(m.title, "Oak table");
  EXPECT_EQ(m.price, "100");
  EXPECT_EQ(m.phone, "555-1234");
  EXPECT_EQ(m.lines[0], "Is it still for sale?");
  EXPECT_NE(run.door.read(kMessageNameFile).find("JANE ROE"), std::string::npos);
}

// A message that cannot be saved leaves the caller on the card, where the janitor can still delete
// the ad. The deletion succeeds, yet the session must end with the error of the message and not
// forget it.
TEST_F(ViewAdsTest, DeletionAfterAFailedMessageKeepsTheMessagesError) {
  run.door.write_lines("PEOPLE.FIL", {"john doe"});
  // The file has to exist before the script starts, because it is made read-only halfway through.
  run.door.write(kMessageFile, "");
  write_ads(run.door, 3, numbered_ads(2));
  caller().type("Y");  // signed on as janitor
  view("3");
  // The step runs in its turn while the session plays, after L has been pressed, so the file turns
  // read-only before the message is saved.
  caller().type("1\r").type("L").then([&] { run.door.make_read_only(kMessageFile); });
  caller().type("\r\r").type("S").type("D").type("Y");
  // The error must end the view and the session; these keys stay unread.
  caller().type("Q").type("Q");
  run.run();
  EXPECT_FALSE(caller().script_done()) << "the session went on after the failed message";
  EXPECT_SCREEN(run.closing_screen(), 17, 11, "MESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!");
  EXPECT_EQ(read_ads(run.door, 3)[0].deleted, 1);
  EXPECT_EQ(run.door.read(kMessageFile), "");
}

// Ten silent waits give up the card and six the list. After nine the card must still stand, which
// pins the limit from below. The waits count anew at the list: left alone there, the caller is
// taken to the menu and not just one step back.
TEST_F(ViewAdsTest, FiveIdleMinutesInTheViewReturnToTheListAndThreeMoreEndTheView) {
  write_ads(run.door, 3, {test_ad("JANE ROE", "Oak")});
  VirtualScreen still_card, list, menu;
  view("3");
  caller().type("1\r").silent_waits(9).snapshot(&still_card).silent_waits(1).snapshot(&list);
  caller().silent_waits(6).snapshot(&menu).type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());
  EXPECT_SCREEN(still_card, 1, 25, "ADCRDV.SCR");
  EXPECT_SCREEN(list, 1, 25, "ADM.SCR");
  EXPECT_SCREEN(list, 47, 3, "Oak");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 1, 3, " 3.", "@X0F");
  EXPECT_SCREEN(menu, 43, 3, std::string(13, ' '));
}

}  // namespace
}  // namespace zobek::test
