// SPDX-License-Identifier: GPL-2.0-or-later
// The notice's counter on its own: which ads are the caller's (his name in
// any letter case, and no other name that merely starts like it), which of
// them are due, and the count of each search from the later of the last
// visit and its own date, far and out-of-order ads included.
#include "door/ads/caller_news.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/stored_ads.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

constexpr CivilDate kToday{2026, 12, 21};

CategoryTable named_categories(int expiry_days) {
  CategoryTable t;
  for (int n = 1; n <= kCategoryCount; ++n) {
    t[n].name = n == 9 ? "" : "CATEGORY " + std::to_string(n);
    t[n].expiry_days = expiry_days;
  }
  return t;
}

CallerNews news_of(const TempDir& door, const CallerRecord& caller, int expiry_days = 30,
                   const std::string& name = "JOHN DOE") {
  CallerNews news;
  int16_t error_category = 0;
  EXPECT_EQ(gather_news(door.dir(), named_categories(expiry_days), name, caller, kToday, &news,
                        &error_category),
            DoorError::kNone);
  return news;
}

TEST(CallerNewsTest, TheCallersOwnAdsAreFoundByTheOneNameComparison) {
  TempDir door;
  const struct {
    const char* seller;
    bool his;
  } sellers[] = {
      {"JOHN DOE", true},          {"john doe", true},     {"jOhN dOe", true},
      {" JOHN DOE", true},         {"JOHN DOES", false},   {"JOHN DO", false},
      {"JOHN_DOE", false},         {"JOHN DOE JR", false}, {"[OHN DOE", false},
      {"JOHN DOE@2:250/1", false},
  };
  std::vector<AdRecord> ads;
  for (const auto& s : sellers) ads.push_back(test_ad(s.seller, s.seller, "1", "20261101"));
  write_ads(door, 4, ads);
  const CallerNews news = news_of(door, CallerRecord{});
  std::vector<std::string> found;
  for (const DueAd& d : news.due) found.push_back(d.ad.title);
  std::vector<std::string> expected;
  for (const auto& s : sellers) {
    if (s.his) expected.push_back(s.seller);
  }
  EXPECT_EQ(found, expected);
  ASSERT_FALSE(news.due.empty());
  EXPECT_EQ(news.due[0].ad.category, 4);
  EXPECT_EQ(news.due[0].ad.record_no, 0);
}

TEST(CallerNewsTest, AnAdIsDueFromThreeDaysBeforeItsCategorysDayLimit) {
  TempDir door;
  // Limit 30 on 2026-12-21: an ad of 11-22 is 30 days old and goes after
  // tomorrow's compaction, one of 11-24 in 3 days, one of 11-25 in 4.
  write_ads(door, 2,
            {test_ad("JOHN DOE", "gone", "1", "20261101"),
             test_ad("JOHN DOE", "one day", "1", "20261122"),
             test_ad("JOHN DOE", "three days", "1", "20261124"),
             test_ad("JOHN DOE", "four days", "1", "20261125"),
             test_ad("JOHN DOE", "deleted", "1", "20261101")});
  std::string bytes = door.read("AD02.dat");
  bytes[4 * kAdRecordSize + kAdDeletedOffset] = 1;
  door.write("AD02.dat", bytes);
  const CallerNews news = news_of(door, CallerRecord{});
  ASSERT_EQ(news.due.size(), 3u);
  EXPECT_EQ(news.due[0].days_left, 0);
  EXPECT_EQ(news.due[1].days_left, 1);
  EXPECT_EQ(news.due[2].days_left, 3);
  EXPECT_TRUE(news.worth_telling());
  EXPECT_TRUE(news_of(door, CallerRecord{}, 0).due.empty()) << "no day limit: nothing is due";
}

TEST(CallerNewsTest, EachSearchCountsFromTheLaterOfTheLastVisitAndItsOwnDate) {
  TempDir door;
  // Dates out of order, as a far board's backlog or a renewal leaves them.
  write_ads(
      door, 1,
      {test_ad("ANN", "lamp new", "1", "20261220"), test_ad("ANN", "lamp old", "1", "20261201"),
       test_ad("ANN", "lamp today", "1", "20261221")});
  write_ads(door, 9, {test_ad("ANN", "lamp unnamed category", "1", "20261221")});
  write_ads(door, 2, {test_ad("ANN", "chair", "1", "20261219")});
  CallerRecord caller;
  caller.last_visit = "20261219";
  caller.searches = {saved_search(0, "LAMP"), saved_search(1, "", "20261221"), saved_search(2, ""),
                     saved_search(3, "")};
  const CallerNews news = news_of(door, caller, 0);
  EXPECT_EQ(news.new_ads, (std::vector<int64_t>{2, 1, 1, 0}));
  EXPECT_TRUE(news.worth_telling());

  caller.last_visit = "20261222";
  EXPECT_FALSE(news_of(door, caller, 0).worth_telling());
}

}  // namespace
}  // namespace zobek::test
