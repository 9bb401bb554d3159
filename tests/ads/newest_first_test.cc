// SPDX-License-Identifier: GPL-2.0-or-later
// The search for a list shown newest first: the file walked from its end,
// sixteen passing ads a page, the 16th heading the next page, the filters
// and the failures as in file order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/ads/ad_search_order.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

struct Page {
  std::vector<std::string> titles;
  int32_t position = -1;
  DoorError error = DoorError::kNone;
};

Page newest(const TempDir& tmp, int32_t from, const std::string& name = "",
            const std::string& keyword = "") {
  AdPage page;
  Page out;
  out.position = from;
  int count = 0;
  out.error = search_ads_in_order(tmp.dir(), ListOrder::kNewestFirst, page, name, "", keyword, 3,
                                  out.position, count);
  for (int i = 0; i < count; ++i) out.titles.push_back(page[static_cast<size_t>(i)].title);
  return out;
}

std::vector<std::string> titles(int from, int to) {  // "Ad from" down to "Ad to"
  std::vector<std::string> out;
  for (int i = from; i >= to; --i) out.push_back("Ad " + two_places(i));
  return out;
}

TEST(NewestFirstTest, FortyAdsArePagedFromTheLastSixteenAtATime) {
  TempDir tmp;
  std::vector<AdRecord> ads;
  for (int i = 1; i <= 40; ++i) ads.push_back(test_ad("JANE ROE", "Ad " + two_places(i)));
  write_ads(tmp, 3, ads);
  const Page first = newest(tmp, -1);
  EXPECT_EQ(first.titles, titles(40, 25));
  EXPECT_EQ(first.position, 24);  // record of "Ad 25", which heads the next page
  const Page second = newest(tmp, first.position);
  EXPECT_EQ(second.titles, titles(25, 10));
  const Page last = newest(tmp, second.position);
  EXPECT_EQ(last.titles, titles(10, 1));
  EXPECT_EQ(last.position, 0);
}

TEST(NewestFirstTest, FiltersAndDeletedAdsAsInFileOrder) {
  TempDir tmp;
  AdRecord gone = test_ad("JOHN DOE", "Gone lamp");
  gone.deleted = 1;
  write_ads(tmp, 3,
            {test_ad("John Doe", "Old lamp"), test_ad("JANE ROE", "Her lamp"), gone,
             test_ad("JOHN DOE", "New chair"), test_ad("JOHN DOE", "New lamp")});
  EXPECT_EQ(newest(tmp, -1, "john doe").titles,
            (std::vector<std::string>{"New lamp", "New chair", "Old lamp"}));
  EXPECT_EQ(newest(tmp, -1, "", "LAMP").titles,
            (std::vector<std::string>{"New lamp", "Her lamp", "Old lamp"}));
  EXPECT_EQ(newest(tmp, 1).titles, (std::vector<std::string>{"Her lamp", "Old lamp"}));
}

TEST(NewestFirstTest, AMissingFileIsEmptyAndAPositionBeyondItFails) {
  TempDir tmp;
  const Page none = newest(tmp, -1);
  EXPECT_TRUE(none.titles.empty());
  EXPECT_EQ(none.error, DoorError::kNone);
  write_ads(tmp, 3, {test_ad("JANE ROE", "Lamp")});
  const Page beyond = newest(tmp, 5);
  EXPECT_EQ(beyond.error, DoorError::kAdFile);
  EXPECT_EQ(beyond.position, -1);
  EXPECT_TRUE(beyond.titles.empty());
}

// The kit setting turns the door's lists round: viewing and the caller's own
// ads show the newest first.
TEST(NewestFirstTest, TheKitSettingListsNewestFirst) {
  DoorRun run;
  run.door.write("zobek.cfg", "caller = stdio\nlist_order = newest\n");
  write_ads(run.door, 3,
            {test_ad("JOHN DOE", "Oldest"), test_ad("JANE ROE", "Middle"),
             test_ad("JOHN DOE", "Newest")});
  VirtualScreen view, own;
  run.caller().type("V").type("C").type("3\r").type("\r").snapshot(&view).type("Q");
  run.caller().type("E").type("3\r").snapshot(&own).type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(view, 43, 3, " 1. Newest");
  EXPECT_SCREEN(view, 43, 4, " 2. Middle");
  EXPECT_SCREEN(view, 43, 5, " 3. Oldest");
  EXPECT_SCREEN(own, 43, 3, " 1. Newest");
  EXPECT_SCREEN(own, 43, 4, " 2. Oldest");
}

}  // namespace
}  // namespace zobek::test
