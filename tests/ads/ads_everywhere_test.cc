// SPDX-License-Identifier: GPL-2.0-or-later
// M at the category prompt of E and D: the caller's ads of every category
// in one list with their categories (every ad for the janitor's D), paged
// forward and back, each opened as from its own category's list.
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

// JOHN DOE (the caller, on the janitor list) has ads in categories 2, 5
// and 9, one of them stored in another letter case and one deleted; JANE
// ROE has ads in 2 and 7.
struct EverywhereRun {
  EverywhereRun() {
    run.door.write("ADCRD.SCR", test_card_screen());
    run.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
    run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
    AdRecord gone = test_ad("JOHN DOE", "Gone");
    gone.deleted = 1;
    write_ads(run.door, 2, {test_ad("JANE ROE", "Her lamp"), test_ad("JOHN DOE", "Bike")});
    write_ads(run.door, 5, {gone, test_ad("John Doe", "Sofa")});
    write_ads(run.door, 7, {test_ad("JANE ROE", "Her chair")});
    write_ads(run.door, 9, {test_ad("JOHN DOE", "Lamp")});
  }
  ScriptedLine& caller() { return run.caller(); }
  DoorRun run;
};

TEST(AdsEverywhereTest, EditListsTheCallersAdsOfEveryCategoryAndEditsTheChosenOne) {
  EverywhereRun t;
  VirtualScreen prompt, list, card, after;
  t.caller().type("N").type("E").snapshot(&prompt).type("M").snapshot(&list);
  t.caller().type("2\r").snapshot(&card).type("s\r\r\r\r").type("\r").type("S").snapshot(&after);
  t.caller().type("Q").type("Q");
  EXPECT_EQ(t.run.run(), 0);
  EXPECT_TRUE(t.caller().script_done());

  EXPECT_SCREEN(prompt, 44, 16, "M y ads in every category");
  EXPECT_SCREEN(prompt, 44, 16, "M", "@X0F");
  EXPECT_SCREEN(list, 44, 16, std::string(29, ' '));
  EXPECT_SCREEN(list, 44, 2, "Ads 1-3 (3 found)");
  EXPECT_SCREEN(list, 43, 3, " 1. 02 Bike");
  EXPECT_SCREEN(list, 47, 3, "02", "@X03");
  EXPECT_SCREEN(list, 43, 4, " 2. 05 Sofa");
  EXPECT_SCREEN(list, 43, 5, " 3. 09 Lamp");
  EXPECT_SCREEN(list, 43, 6, std::string(36, ' '));
  EXPECT_SCREEN(list, 46, 18, "P revious page", "@X01");
  EXPECT_SCREEN(card, 1, 1, "AD CARD");
  EXPECT_SCREEN(card, 8, 7, "CATEGORY 5");
  EXPECT_SCREEN(after, 50, 4, "Sofas");

  EXPECT_EQ(read_ads(t.run.door, 5)[1].title, "Sofas");
  EXPECT_EQ(read_ads(t.run.door, 5)[1].seller, "John Doe");
  EXPECT_EQ(read_ads(t.run.door, 2)[1].title, "Bike");
  EXPECT_EQ(read_ads(t.run.door, 9)[0].title, "Lamp");
}

TEST(AdsEverywhereTest, DeleteListsOnlyTheCallersAdsAndTheJanitorsEveryAd) {
  for (bool janitor : {false, true}) {
    SCOPED_TRACE(janitor ? "janitor" : "caller");
    EverywhereRun t;
    VirtualScreen prompt, list, after;
    t.caller().type(janitor ? "Y" : "N").type("D").snapshot(&prompt).type("M").snapshot(&list);
    t.caller().type("3\r").type("Y").snapshot(&after).type("Q").type("Q");
    EXPECT_EQ(t.run.run(), 0);
    EXPECT_TRUE(t.caller().script_done());
    if (janitor) {
      EXPECT_SCREEN(prompt, 44, 16, "M = every ad, every category");
      EXPECT_SCREEN(list, 44, 2, "Ads 1-5 (5 found)");
      EXPECT_SCREEN(list, 43, 3, " 1. 02 Her lamp");
      EXPECT_SCREEN(list, 43, 5, " 3. 05 Sofa");
      EXPECT_SCREEN(list, 43, 6, " 4. 07 Her chair");
      EXPECT_SCREEN(after, 47, 5, "05 Sofa", "@X01");
      EXPECT_EQ(read_ads(t.run.door, 5)[1].deleted, 1);
    } else {
      EXPECT_SCREEN(prompt, 44, 16, "M y ads in every category");
      EXPECT_SCREEN(list, 43, 5, " 3. 09 Lamp");
      EXPECT_EQ(read_ads(t.run.door, 9)[0].deleted, 1);
      EXPECT_EQ(read_ads(t.run.door, 5)[1].deleted, 0);
    }
    EXPECT_EQ(read_ads(t.run.door, 7)[0].deleted, 0);
  }
}

TEST(AdsEverywhereTest, PagesAcrossCategoriesGoForwardAndBack) {
  DoorRun run;
  // Ten ads in each of categories 3, 4 and 6: thirty in all, two pages.
  for (int category : {3, 4, 6}) {
    std::vector<AdRecord> ads;
    for (int i = 1; i <= 10; ++i) {
      ads.push_back(test_ad("JOHN DOE", "Ad " + std::to_string(category) + "-" + two_places(i)));
    }
    write_ads(run.door, category, ads);
  }
  VirtualScreen first, second, back;
  run.caller().type("E").type("M").snapshot(&first).type("C").snapshot(&second);
  run.caller().type("P").snapshot(&back).type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(first, 44, 2, "Ads 1-15 (15 found so far)");
  EXPECT_SCREEN(first, 43, 13, "11. 04 Ad 4- 1");
  EXPECT_SCREEN(first, 43, 17, "15. 04 Ad 4- 5");
  EXPECT_SCREEN(first, 53, 19, "C ontinue", "@X0B");
  EXPECT_SCREEN(second, 44, 2, "Ads 16-30 (30 found)");
  EXPECT_SCREEN(second, 43, 3, " 1. 04 Ad 4- 6");
  EXPECT_SCREEN(second, 43, 17, "15. 06 Ad 6-10");
  EXPECT_SCREEN(second, 46, 18, "P revious page", "@X0A");
  EXPECT_SCREEN(second, 53, 19, "C ontinue", "@X01");
  EXPECT_SCREEN(back, 44, 2, "Ads 1-15 (30 found)");
  EXPECT_SCREEN(back, 43, 3, " 1. 03 Ad 3- 1");
  EXPECT_SCREEN(back, 46, 18, "P revious page", "@X01");
}

}  // namespace
}  // namespace zobek::test
