// SPDX-License-Identifier: GPL-2.0-or-later
// Editing and deleting one's own ads through the real door: menu keys E and
// D, the category prompt in the menu panel, the list of the caller's ads
// (every live ad for the janitor deleting), the card, and the ad rewritten
// in its own record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/ads/card_screen.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// A session whose category 3 holds ads of two sellers, JANE ROE's and the
// caller's (JOHN DOE, who is on the janitor list), and no deletion flag.
struct OwnAdsRun {
  OwnAdsRun() {
    run.keep_ads_for_ever();
    run.door.write("ADCRD.SCR", test_card_screen());
    run.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
    run.door.write_lines("PEOPLE.FIL", {"john doe"});
    write_ads(run.door, 3,
              {test_ad("JANE ROE", "Aa"), test_ad("JOHN DOE", "Bb", "20", "19990101"),
               test_ad("JANE ROE", "Cc"), test_ad("JOHN DOE", "Dd", "40", "20000202")});
    before = run.door.read("AD03.dat");
  }

  ScriptedLine& caller() { return run.caller(); }
  // The janitor offer at start-up, answered.
  void sign_on(bool janitor) { caller().type(janitor ? "Y" : "N"); }

  DoorRun run;
  // The ad file's bytes before the session, against which the tests prove what was left alone.
  std::string before;
};

// gtest makes a new fixture for each test, and with it a new door directory. Tests that loop over
// two sessions make their own OwnAdsRun per pass, because the first pass would leave its changes
// behind for the second.
class EditDeleteAdTest : public ::testing::Test, public OwnAdsRun {};

// Being a janitor must not widen the list when editing, so both passes expect the same two ads.
TEST_F(EditDeleteAdTest, EditListsOnlyTheCallersAdsAndRewritesTheChosenOneInPlace) {
  for (bool janitor : {false, true}) {
    SCOPED_TRACE(janitor ? "janitor" : "caller");
    OwnAdsRun t;
    VirtualScreen prompt, list, card, again, menu;
    t.sign_on(janitor);
    // Number 2 of the list is "Dd", the caller's second ad but record 3 of the file.
    t.caller().type("E").snapshot(&prompt).type("3\r").snapshot(&list).type("2\r").snapshot(&card);
    // "x" lands behind the old title. The four Enters after that pass title, phone, extra and
    // price, the fifth ends the description, and S stores the ad.
    t.caller().type("x\r").type("\r\r\r").type("\r").type("S").snapshot(&again);
    t.caller().type("Q").snapshot(&menu).type("Q");
    t.run.run();
    EXPECT_TRUE(t.caller().script_done());

    EXPECT_SCREEN(prompt, 56, 3, "EDIT AN AD", "@X09");
    EXPECT_SCREEN(prompt, 53, 8, "C ategory : .. ");
    EXPECT_SCREEN(prompt, 44, 14, "Category (1-20) .... Enter to QUIT");
    EXPECT_SCREEN(list, 43, 3, " 1. Bb");
    EXPECT_SCREEN(list, 43, 4, " 2. Dd");
    // The row behind the last ad must be blank, so neither an ad of JANE ROE nor the menu shows
    // there.
    EXPECT_SCREEN(list, 43, 5, std::string(36, ' '));
    EXPECT_SCREEN(list, 1, 3, " 3.", "@X09");
    EXPECT_SCREEN(list, 53, 8, std::string(15, ' '));
    // One page holds both ads, so "C ontinue" is dimmed; the paging test sees it as @X0B while a
    // page follows.
    EXPECT_SCREEN(list, 53, 19, "C ontinue", "@X01");
    EXPECT_SCREEN(card, 1, 1, "AD CARD");
    EXPECT_SCREEN(card, 14, 11, "Dd" + dots(18));
    EXPECT_SCREEN(again, 1, 25, "ADM.SCR");
    EXPECT_SCREEN(again, 47, 4, "Ddx");
    EXPECT_SCREEN(menu, 1, 3, " 3.", "@X0F");
    EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");

    const std::string after = t.run.door.read("AD03.dat");
    // An unchanged size shows that the ad was written over its own record and not appended as a
    // fifth.
    ASSERT_EQ(after.size(), t.before.size());
    for (size_t n : {0u, 1u, 2u}) EXPECT_EQ(record_bytes(after, n), record_bytes(t.before, n));
    const AdRecord edited = read_ads(t.run.door, 3)[3];
    EXPECT_EQ(edited.title, "Ddx");
    EXPECT_EQ(edited.seller, "JOHN DOE");
    // Editing keeps the date the ad was placed on; it is not stamped with the day of the session.
    EXPECT_EQ(edited.date, "20000202");
  }
}

// Six silent waits in the title field skip the rest of the card, yet the question still waits for
// a key. After A the list is left without a Q of its own, so the one Q in the script already quits
// the door.
TEST_F(EditDeleteAdTest, SilenceOnTheCardStillAsksThenLeavesTheList) {
  VirtualScreen question, menu;
  sign_on(false);
  caller().type("E").type("3\r").type("2\r").silent_waits(6).snapshot(&question);
  caller().type("A").snapshot(&menu).type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());
  EXPECT_SCREEN(question, 1, 1, "AD CARD");
  EXPECT_SCREEN(question, 28, 21, "S ave  E dit  A bort");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 1, 3, " 3.", "@X0F");
  EXPECT_SCREEN(menu, 43, 3, std::string(13, ' '));
  EXPECT_EQ(run.door.read("AD03.dat"), before);
}

TEST_F(EditDeleteAdTest, EnterAtTheCategoryPromptGoesBackToTheMenu) {
  VirtualScreen menu;
  sign_on(false);
  caller().type("D").type("\r").snapshot(&menu).type("Q");
  run.run();
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  // The category prompt is 34 characters wide. The menu line comes back with 11 blanks on either
  // side of its 12 characters, which covers the whole prompt.
  EXPECT_SCREEN(menu, 44, 14, std::string(11, ' ') + "Q uit to BBS" + std::string(11, ' '));
  // Enter leaves before any ad file is searched.
  EXPECT_EQ(run.platform.caller.sent.find("SEARCHING!"), std::string::npos);
}

TEST_F(EditDeleteAdTest, NoAdsOfTheCallerShowNoRecords) {
  write_ads(run.door, 4, {test_ad("JANE ROE", "Aa")});
  VirtualScreen menu;
  sign_on(false);
  caller().type("E").type("4\r").snapshot(&menu).type("Q");
  run.run();
  // The snapshot already shows the menu again, so the message is looked for in everything that was
  // sent.
  EXPECT_NE(run.platform.caller.sent.find("NO RECORDS FOUND!!"), std::string::npos);
  // The message stays for at least three seconds on the test's clock before the menu returns
  // without a key.
  EXPECT_GE(run.platform.clock.slept_ms, 3000);
  EXPECT_SCREEN(menu, 52, 10, std::string(3, ' ') + "D elete an Ad" + std::string(2, ' '));
}

// All four live ads are listed here, so list number 3 is "Cc", an ad of JANE ROE.
TEST_F(EditDeleteAdTest, JanitorDeletesAnyAdAndTheListShowsItDimmed) {
  VirtualScreen prompt, list, card, after;
  sign_on(true);
  caller().type("D").snapshot(&prompt).type("3\r").snapshot(&list).type("3\r").snapshot(&card).type(
      "Y");
  // The deleted ad is picked once more before the list and the door are left. The file checks
  // below hold after this second pick too.
  caller().snapshot(&after).type("3\r").type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());

  EXPECT_SCREEN(prompt, 55, 3, "DELETE AN AD", "@X09");
  EXPECT_SCREEN(list, 55, 3, std::string(12, ' '));
  EXPECT_SCREEN(list, 47, 3, "Aa");
  EXPECT_SCREEN(list, 47, 6, "Dd");
  EXPECT_SCREEN(card, 1, 25, "ADCRDV.SCR");
  EXPECT_SCREEN(card, 14, 11, "Cc");
  EXPECT_SCREEN(card, 23, 21, "    Delete this AD? [Y/N]     ");
  EXPECT_SCREEN(after, 47, 5, "Cc", "@X01");
  EXPECT_SCREEN(after, 1, 3, " 3.", "@X09");

  const std::string file = run.door.read("AD03.dat");
  ASSERT_EQ(file.size(), before.size());
  // The expected record is the old one with a single byte changed: deleting sets the mark and
  // leaves the ad's text in place.
  std::string deleted = record_bytes(before, 2);
  deleted[kAdDeletedOffset] = 1;
  EXPECT_EQ(record_bytes(file, 2), deleted);
  for (size_t n : {0u, 1u, 3u}) EXPECT_EQ(record_bytes(file, n), record_bytes(before, n));
  std::string flags(kDeletionFlagsSize, '\0');
  // The flags count from 0, so category 3 has its flag at index 2.
  flags[2] = 1;
  EXPECT_EQ(run.door.read("DELTRK.DAT"), flags);
}

// N and silence come to the same: the ad stays, and the list is shown again with "Bb" undimmed.
// Unlike silence on the edit card, silence here does not leave the list, so both passes need a Q
// for the list and one for the menu.
TEST_F(EditDeleteAdTest, CallerDeletingSeesOnlyHisAdsAndNOrSilenceKeepsThem) {
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "N");
    OwnAdsRun t;
    VirtualScreen list, back;
    t.sign_on(false);
    t.caller().type("D").type("3\r").snapshot(&list).type("1\r");
    if (silent) {
      t.caller().silent_waits(6);
    } else {
      t.caller().type("N");
    }
    t.caller().snapshot(&back).type("Q").type("Q");
    t.run.run();
    EXPECT_TRUE(t.caller().script_done());
    EXPECT_SCREEN(list, 47, 3, "Bb");
    EXPECT_SCREEN(list, 47, 4, "Dd");
    EXPECT_SCREEN(list, 43, 5, std::string(36, ' '));
    EXPECT_SCREEN(back, 47, 3, "Bb", "@X0E");
    EXPECT_EQ(t.run.door.read("AD03.dat"), t.before);
    EXPECT_EQ(t.run.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\0'));
  }
}

TEST_F(EditDeleteAdTest, TwentyAdsOfTheCallerArePagedFifteenAndFive) {
  std::vector<AdRecord> ads;
  for (int i = 1; i <= 20; ++i) ads.push_back(test_ad("JOHN DOE", "Ad " + two_places(i)));
  write_ads(run.door, 5, ads);
  VirtualScreen first, second, back;
  sign_on(false);
  caller().type("E").type("5\r").snapshot(&first).type("C").snapshot(&second).type("C");
  caller().type("P").snapshot(&back).type("Q").type("Q");
  run.run();
  EXPECT_TRUE(caller().script_done());
  EXPECT_SCREEN(first, 53, 19, "C ontinue", "@X0B");
  EXPECT_SCREEN(first, 47, 17, "Ad 15");
  EXPECT_SCREEN(second, 47, 3, "Ad 16");
  EXPECT_SCREEN(second, 47, 7, "Ad 20");
  EXPECT_SCREEN(second, 43, 8, std::string(36, ' '));
  EXPECT_SCREEN(second, 46, 19, "Q uit  C ontinue  [#1-5]  [..]");
  EXPECT_SCREEN(second, 53, 19, "C ontinue", "@X01");
  EXPECT_SCREEN(second, 44, 2, "Ads 16-20 (20 found)");
  // P goes back to the first page.
  EXPECT_SCREEN(back, 47, 3, "Ad  1");
  EXPECT_SCREEN(back, 44, 2, "Ads 1-15 (20 found)");
  EXPECT_SCREEN(back, 46, 18, "P revious page", "@X01");
}

TEST_F(EditDeleteAdTest, FailedStoreEndsTheListAndTheSession) {
  sign_on(false);
  // The file turns read-only only after the ad has been opened, so listing and reading succeed and
  // the store alone fails.
  caller().type("E").type("3\r").type("1\r").then([&] { run.door.make_read_only("AD03.dat"); });
  caller().type("x\r\r\r\r\r").type("S");
  // A second ad opened and left without saving must not hide the error.
  caller().type("2\r").type("\r\r\r\r\r").type("A").type("Q");
  run.run();
  // Keys left over in the script are the proof here: the session ended at the failed S, before the
  // second ad could be opened.
  EXPECT_FALSE(caller().script_done()) << "the list went on after the failed store";
  EXPECT_SCREEN(run.closing_screen(), 17, 11, "ADS DATABASE # 03 ERROR! PLEASE NOTIFY SYSOP!");
  EXPECT_EQ(run.door.read("AD03.dat"), before);
}

}  // namespace
}  // namespace zobek::test
