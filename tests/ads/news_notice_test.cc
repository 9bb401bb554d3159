// SPDX-License-Identifier: GPL-2.0-or-later
// Saved searches and the log-on notice through the real door: a list's
// search saved (the sixth asking which to drop), the notice with the new
// ads of each search since the last visit (another caller's and a far
// board's among them), a search's new ads listed, an ad about to expire
// renewed with R, a search dropped with D, no notice when nothing is new,
// and the last visit recorded at the end of every session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/caller_file.h"
#include "shared/records.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

SavedSearch search(int16_t category, const std::string& keyword, const std::string& since = "") {
  return saved_search(category, keyword, since);
}

CallerRecord caller_record(const TempDir& door, const std::string& name = "JOHN DOE") {
  CallerRecord caller;
  EXPECT_TRUE(read_caller(door.dir(), name, &caller));
  return caller;
}

void write_caller(const TempDir& door, const std::string& last_visit,
                  const std::vector<SavedSearch>& searches) {
  door.write(kCallerFile, caller_entry("JOHN DOE", last_visit, searches));
}

bool logged(const DoorRun& run, const std::string& line) {
  return run.door.read("ZOBEK.LOG").find(line) != std::string::npos;
}

bool notice_shown(const DoorRun& run) {
  return run.platform.caller.sent.find("WHAT WAITS FOR YOU") != std::string::npos;
}

class SavedSearchTest : public ::testing::Test {
 protected:
  ScriptedLine& caller() { return run.caller(); }
  // V, category 3, the keyword, Enter: the list of its ads.
  ScriptedLine& view(const std::string& keyword) {
    return caller().type("V").type("C").type("3\r").type("K").type(keyword + "\r").type("\r");
  }
  DoorRun run;
};

TEST_F(SavedSearchTest, AListsSearchIsSavedAndTheSixthAsksWhichToDrop) {
  std::vector<AdRecord> ads;
  for (int i = 1; i <= 7; ++i) ads.push_back(test_ad("JANE ROE", "BIKE A" + std::to_string(i)));
  write_ads(run.door, 3, ads);
  VirtualScreen offered, saved, five, after_drop, kept;
  view("A1").snapshot(&offered).type("S").snapshot(&saved).type("Q");
  for (const char* k : {"A2", "A3", "A4", "A5"}) view(k).type("S").type("Q");
  view("A6").type("S").snapshot(&five).type("2").snapshot(&after_drop).type("Q");
  // Q keeps the five; a search kept already is not asked about.
  view("A7").type("S").type("Q").type("Q");
  view("A6").type("S").snapshot(&kept).type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(offered, 62, 18, "S ave This Search", "@X0A");
  EXPECT_SCREEN(saved, 62, 18, std::string(17, ' ')) << "the offer is gone once saved";
  EXPECT_SCREEN(saved, 47, 3, "BIKE A1") << "the list is drawn again";
  EXPECT_SCREEN(five, 50, 3, "YOU KEEP FIVE SEARCHES", "@X09");
  EXPECT_SCREEN(five, 43, 5, "1", "@X0F");
  EXPECT_SCREEN(five, 45, 5, "A1", "@X0E");
  EXPECT_SCREEN(five, 58, 6, "CATEGORY 3", "@X0B");
  EXPECT_SCREEN(five, 45, 9, "A5");
  EXPECT_SCREEN(five, 46, 19, "Drop Which? [1-5]  Q uit");
  EXPECT_SCREEN(after_drop, 47, 3, "BIKE A6");
  EXPECT_SCREEN(kept, 62, 18, std::string(17, ' '));

  const CallerRecord stored = caller_record(run.door);
  EXPECT_EQ(stored.searches,
            (std::vector<SavedSearch>{search(3, "A1"), search(3, "A3"), search(3, "A4"),
                                      search(3, "A5"), search(3, "A6")}));
  EXPECT_EQ(stored.last_visit, "20261221");
  EXPECT_TRUE(logged(run, "search saved: keyword \"A6\" in 03 \"CATEGORY 3\""));
  EXPECT_TRUE(logged(run, "search dropped: keyword \"A2\" in 03 \"CATEGORY 3\""));
}

TEST_F(SavedSearchTest, AWalkOverAllCategoriesIsSavedWithItsDate) {
  write_ads(run.door, 5, {test_ad("JANE ROE", "Oak bed", "1", "20261220")});
  caller().type("V").type("S").type("12012026\r").type("\r").type("S").type("Q").type("Q");
  run.run();
  EXPECT_EQ(caller_record(run.door).searches,
            (std::vector<SavedSearch>{search(0, "", "20261201")}));
  EXPECT_TRUE(logged(run, "search saved: any ad in all categories, since 20261201"));
}

// ---- The notice --------------------------------------------------------------

class NewsNoticeTest : public ::testing::Test {
 protected:
  ScriptedLine& caller() { return run.caller(); }
  DoorRun run;
};

TEST_F(NewsNoticeTest, EachSearchCountsItsAdsSinceTheLastVisitFarOnesIncluded) {
  write_caller(run.door, "20261215",
               {search(0, "BIKE"), search(3, ""), search(5, "car", "20261220"), search(9, "")});
  AdRecord deleted = test_ad("JANE ROE", "Red bike", "1", "20261218");
  deleted.deleted = 1;
  write_ads(run.door, 3,
            {test_ad("JANE ROE", "Old bike", "1", "20261214"),
             test_ad("JANE ROE", "Blue BIKE", "2", "20261215"), deleted,
             test_ad("JANE ROE", "Oak table", "3", "20261221")});
  // Imported from another board: its own date, after an older one.
  write_ads(run.door, 7,
            {test_ad("ANN LEE@2:250/1", "Bike bell", "4", "20261219"),
             test_ad("ANN LEE@2:250/1", "Mountain bike", "5", "20261201")});
  write_ads(run.door, 5,
            {test_ad("JANE ROE", "CAR SEAT", "6", "20261219"),
             test_ad("JANE ROE", "Car radio", "7", "20261220")});
  VirtualScreen notice, list, back, menu;
  caller().snapshot(&notice).type("1").snapshot(&list).type("C").type("Q").snapshot(&back);
  caller().type("X").snapshot(&menu).type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(notice, 52, 3, "WHAT WAITS FOR YOU", "@X09");
  EXPECT_SCREEN(notice, 43, 4, "New ads for your searches:", "@X0B");
  EXPECT_SCREEN(notice, 43, 5, "1 BIKE         All                2");
  EXPECT_SCREEN(notice, 77, 5, "2", "@X0C");
  EXPECT_SCREEN(notice, 43, 6, "2 *            CATEGORY 3         2");
  EXPECT_SCREEN(notice, 43, 7, "3 car          CATEGORY 5         1");
  EXPECT_SCREEN(notice, 43, 8, "4 *            CATEGORY 9         0");
  EXPECT_SCREEN(notice, 77, 8, "0", "@X07");
  EXPECT_SCREEN(notice, 43, 19, "# iew  D rop  M enu");
  EXPECT_SCREEN(notice, 43, 11, std::string(36, ' ')) << "no ad of his is due";

  // Search 1's new ads, listed as a view lists them: category 3, then 7.
  EXPECT_SCREEN(list, 47, 3, "03 Blue BIKE");
  EXPECT_SCREEN(list, 43, 4, std::string(36, ' '));
  EXPECT_SCREEN(list, 62, 18, std::string(17, ' ')) << "a saved search offers no save";
  EXPECT_SCREEN(back, 43, 5, "1 BIKE         All                2");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_NE(run.platform.caller.sent.find("Bike bell"), std::string::npos);
  EXPECT_EQ(run.platform.caller.sent.find("Mountain bike"), std::string::npos);
}

TEST_F(NewsNoticeTest, AnotherCallersNewAdShowsAtTheNextCallAndNothingNewShowsNothing) {
  write_caller(run.door, "20261220", {search(4, "LAMP")});
  caller().type("Q");
  run.run();
  EXPECT_FALSE(notice_shown(run)) << "nothing new: no notice";
  EXPECT_EQ(caller_record(run.door).last_visit, "20261221");

  // Another caller places a lamp, on another node of the same board.
  DoorRun ann;
  ann.use_door(run.door);
  ann.write_pcboard_sys("ANN LEE");
  ann.caller().type("P").type("4\r").type("Brass lamp\r").type("\r\r\r").type("\r").type("S");
  ann.caller().type("Q");
  ann.run();
  ASSERT_EQ(run.door.read("AD04.dat").size(), kAdRecordSize);

  DoorRun again;
  again.use_door(run.door);
  again.write_pcboard_sys("john doe");  // the same caller, in other letters
  VirtualScreen notice;
  again.caller().snapshot(&notice).type("M").type("Q");
  again.run();
  EXPECT_SCREEN(notice, 43, 5, "1 LAMP         CATEGORY 4         1");
}

TEST_F(NewsNoticeTest, RRenewsTheFirstAdAboutToExpireAsAnEdit) {
  // Category 3 keeps ads 30 days; today is 2026-12-21.
  write_ads(run.door, 3,
            {test_ad("JANE ROE", "Not mine", "1", "20261101"),
             test_ad("JOHN DOE", "Old sofa", "2", "20261101"),
             test_ad("JANE ROE", "Lamp", "3", "20261210"),
             test_ad("JOHN DOES", "Not his", "6", "20261101"),
             test_ad("john doe", "Oak chest", "4", "20261122"),
             test_ad("JOHN DOE", "New desk", "5", "20261219")});
  const std::string before = run.door.read("AD03.dat");
  VirtualScreen notice, renewed;
  caller().snapshot(&notice).type("r").snapshot(&renewed).type("\r").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(notice, 43, 11, "Your ads about to expire:", "@X0B");
  EXPECT_SCREEN(notice, 43, 12, "R Old sofa");
  EXPECT_SCREEN(notice, 66, 12, "TO BE REMOVED", "@X0C");
  EXPECT_SCREEN(notice, 45, 13, "Oak chest");
  EXPECT_SCREEN(notice, 66, 13, "IN 1 DAY");
  EXPECT_SCREEN(notice, 43, 14, std::string(36, ' '));
  EXPECT_SCREEN(notice, 43, 19, "R enew  M enu");
  EXPECT_SCREEN(renewed, 43, 12, "R Oak chest");
  EXPECT_SCREEN(renewed, 43, 13, std::string(36, ' '));

  // Only the date of the renewed ad changed.
  EXPECT_EQ(run.platform.caller.sent.find("Not his"), std::string::npos)
      << "a longer name is another seller's";
  std::string expected = before;
  expected.replace(kAdRecordSize + kAdDateOffset + 1, 8, "20261221");
  EXPECT_EQ(run.door.read("AD03.dat"), expected);
  EXPECT_TRUE(
      logged(run, "ad renewed in 03 \"CATEGORY 3\": \"Old sofa\" (dated 20261221, was 20261101)"));
}

// A day limit that looks like a typo ("3O" for 30) removes nothing at the
// compaction, so no ad of its category is about to go.
TEST_F(NewsNoticeTest, ALimitThatLooksLikeATypoPutsNoAdOnTheNotice) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) {
    lines.push_back((i < 10 ? "0" : "") + std::to_string(i) + (i == 3 ? " 3O" : " 30") +
                    ",@X0ECATEGORY " + std::to_string(i));
  }
  run.door.write_lines("CATEGORY.DAT", lines);
  write_ads(run.door, 3, {test_ad("JOHN DOE", "Old sofa", "2", "20261101")});
  write_caller(run.door, "20261220", {});
  caller().type("Q");
  run.run();
  EXPECT_FALSE(notice_shown(run));
}

TEST_F(NewsNoticeTest, TheCallersOwnAdsAreHisInAnyLetterCaseCp437LettersIncluded) {
  // CP437: 0xA4 is n with tilde, 0xA5 the capital.
  run.write_pcboard_sys("JOSE PE\xA5" "A");
  write_ads(run.door, 3,
            {test_ad("jose pe\xA4" "a", "Mine", "1", "20261101"),
             test_ad("JOSE PE\xA5" "AS", "Not mine", "2", "20261101")});
  VirtualScreen notice;
  caller().snapshot(&notice).type("\r").type("Q");
  run.run();
  EXPECT_SCREEN(notice, 43, 12, "R Mine");
  EXPECT_SCREEN(notice, 43, 13, std::string(36, ' '));
}

TEST_F(NewsNoticeTest, DDropsASearchOfTheNotice) {
  write_caller(run.door, "20261201", {search(3, "SOFA"), search(3, "")});
  write_ads(run.door, 3, {test_ad("JANE ROE", "Sofa", "1", "20261220")});
  VirtualScreen asked, dropped;
  caller().type("D").snapshot(&asked).type("1").snapshot(&dropped).type("\r").type("Q");
  run.run();
  EXPECT_SCREEN(asked, 43, 19, "   Drop Search # [1-2]  Q uit" + std::string(7, ' '));
  EXPECT_SCREEN(dropped, 43, 5, "1 *            CATEGORY 3         1");
  EXPECT_SCREEN(dropped, 43, 6, std::string(36, ' '));
  EXPECT_EQ(caller_record(run.door).searches, std::vector<SavedSearch>{search(3, "")});
  EXPECT_TRUE(logged(run, "search dropped: keyword \"SOFA\" in 03 \"CATEGORY 3\""));
}

TEST_F(NewsNoticeTest, MessagesWaitingAreCountedOnTheNotice) {
  write_caller(run.door, "20261201", {search(3, "")});
  write_ads(run.door, 3, {test_ad("JANE ROE", "Sofa", "1", "20261220")});
  MessageRecord m;
  m.recipient = "JOHN DOE";
  m.sender = "ANN LEE";
  m.date = "20261220";
  m.title = "Sofa";
  std::string mess;
  for (int i = 0; i < 2; ++i) {
    const MessageBytes b = encode_message(m);
    mess.append(b.begin(), b.end());
  }
  run.door.write(kMessageFile, mess);
  const NameBytes name = encode_name(MessageNameRecord{"JOHN DOE", 0});
  run.door.write(kMessageNameFile, std::string(name.begin(), name.end()));
  VirtualScreen notice;
  caller().snapshot(&notice).type("\r").type("Q");
  run.run();
  EXPECT_SCREEN(notice, 43, 17, "Messages waiting: 2");
}

TEST_F(NewsNoticeTest, ACallersFileThatCannotBeReadEndsTheSessionOnItsErrorScreen) {
  run.door.make_folder(kCallerFile);
  caller().type("Q");
  run.run();
  EXPECT_SCREEN(run.closing_screen(), 16, 11, "CALLERS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!",
                "@X0C");
  EXPECT_TRUE(logged(run, "error screen 13 (CALLERS.DAT)"));
  EXPECT_TRUE(logged(run, run.door.file(kCallerFile)));
}

}  // namespace
}  // namespace zobek::test
