// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/compact_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/screen_assert.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/utility_error.h"

namespace zobek::test {
namespace {

class CompactAdsTest : public PassTest {
 protected:
  // A limit of 0 switches a file off, so a test works only on the files whose limit it sets.
  CompactAdsTest() { expiry.fill(0); }

  UtilityError run() { return compact_ads(context, expiry, flags, &error_ad); }

  ExpiryDays expiry;
  // Receives the number of the ad file that failed, as in AD03.dat giving 3.
  int error_ad = 0;
};

const std::string kToday = date_2026(12, 21);
const std::string kLastWeek = date_2026(12, 14);
const std::string kLastYear = "20251221";

// The limit of 0 outranks everything else: the flag is set, one ad is deleted and another dates
// from 1999, yet nothing changes.
TEST_F(CompactAdsTest, DayLimitZeroNeverCompacts) {
  const std::string ads = ad_bytes(kToday, true) + ad_bytes("19990101");
  dir.write("AD01.dat", ads);
  flags[1] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD01.dat"), ads);
  EXPECT_EQ(flags[1], 1);
}

TEST_F(CompactAdsTest, FlagClearAndYoungFirstAdLeavesTheFileAlone) {
  // Later ads deleted or too old do not count: only the first is looked at.
  const std::string ads =
      ad_bytes(kLastWeek) + ad_bytes(kToday, true) + ad_bytes("20260101") + ad_bytes(kLastYear);
  dir.write("AD02.dat", ads);
  expiry[2] = 30;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD02.dat"), ads);
  EXPECT_FALSE(dir.exists("ADPURG.TMP"));
  // A finished copy pauses for 2000 ms, so no sleep at all shows that no copy was made.
  EXPECT_EQ(platform.clock.slept_ms, 0);
}

TEST_F(CompactAdsTest, FlagSetSecondAdDeletedLeavesTheFirstByteForByte) {
  const std::string first = ad_bytes(kLastWeek, false, "FIRST");
  dir.write("AD03.dat", first + ad_bytes(kToday, true, "SECOND"));
  expiry[3] = 30;
  flags[3] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD03.dat"), first);
  EXPECT_EQ(flags[3], 0);
  EXPECT_FALSE(dir.exists("ADPURG.TMP"));
  EXPECT_EQ(platform.clock.slept_ms, 2000);  // the finished bar
}

// Today counts as day 1, so 10 November is 42 days old on 21 December, over the limit of 30. Once
// the file is being copied, the deleted ad at its end goes too.
TEST_F(CompactAdsTest, AnExpiredFirstAdTriggersTheFileWithoutItsFlag) {
  const std::string young = ad_bytes(kLastWeek, false, "YOUNG");
  dir.write("AD04.dat", ad_bytes("20261110", false, "OLD") + young + ad_bytes(kToday, true));
  expiry[4] = 30;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD04.dat"), young);
}

// Today's ad has age 1 and yesterday's age 2; an ad goes when its age is above the limit, not when
// it equals it.
TEST_F(CompactAdsTest, WithLimitOneTodaySurvivesAndYesterdayGoes) {
  const std::string today = ad_bytes(kToday, false, "TODAY");
  dir.write("AD05.dat", ad_bytes(date_2026(12, 20), false, "YESTERDAY") + today);
  expiry[5] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD05.dat"), today);
}

// The older ad has today's month and day, so a count that ignored the year would take it for new.
// Its age is 731, against 355 for 1 January 2026.
TEST_F(CompactAdsTest, AdsYearsOldAreOlderThanTheLongestLimit) {
  const std::string kept = ad_bytes("20260101", false, "THIS YEAR");
  dir.write("AD06.dat", ad_bytes("20241221", false, "TWO YEARS") + kept);
  expiry[6] = 365;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD06.dat"), kept);
}

TEST_F(CompactAdsTest, AFileWhoseAdsAllGoDisappearsAndTheNextIsJudgedByItsOwn) {
  dir.write("AD01.dat", ad_bytes(kToday, true) + ad_bytes("20250101"));
  const std::string survivor = ad_bytes(kToday, false, "SURVIVOR");
  dir.write("AD02.dat", ad_bytes(kToday, true) + survivor);
  dir.write("AD03.dat", ad_bytes("20260101") + ad_bytes("20260102", true));
  for (int n : {1, 2, 3}) expiry[n] = 30;
  // Flag 3 stays clear: AD03 is started by its first ad, 355 days old.
  flags[1] = flags[2] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_FALSE(dir.exists("AD01.dat"));
  EXPECT_EQ(dir.read("AD02.dat"), survivor);
  EXPECT_FALSE(dir.exists("AD03.dat"));
  EXPECT_FALSE(dir.exists("ADPURG.TMP"));
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 0);
  EXPECT_EQ(flags[3], 0);
}

TEST_F(CompactAdsTest, SurvivorsGoOutInBurstsOfNinetyInTheirOrder) {
  // 200 ads, 19 of them deleted: 181 survive.
  std::string ads, expected;
  for (int i = 0; i < 200; ++i) {
    // Records 9, 19 and so on up to 189 are deleted, which leaves 90 + 90 + 1 survivors and so a
    // short last burst.
    const bool deleted = i % 10 == 9 && i < 190;
    const std::string ad = ad_bytes(kToday, deleted, "AD " + std::to_string(i));
    ads += ad;
    if (!deleted) expected += ad;
  }
  dir.write("AD07.dat", ads);
  expiry[7] = 10;
  flags[7] = 1;
  std::vector<std::pair<int64_t, int>> bursts;
  VirtualScreen during;
  context.on_burst = [&](int64_t read, int written) {
    bursts.emplace_back(read, written);
    // The screen is copied inside the callback because the pass goes on drawing after the burst.
    during = console.screen();
  };
  EXPECT_EQ(run(), UtilityError::kNone);
  // The buffer goes out when its 90th ad is read: the 99th and the 199th
  // record; the last ad at the end of the file.
  const std::vector<std::pair<int64_t, int>> want = {{99, 90}, {199, 90}, {200, 1}};
  EXPECT_EQ(bursts, want);
  EXPECT_EQ(dir.read("AD07.dat"), expected);
  EXPECT_SCREEN(during, 28, 16, "Updating Ad Database #07", "@X09");
}

TEST_F(CompactAdsTest, TheDiskTestNeedsMoreThanTheFileAndOneKilobyte) {
  std::string ads;
  for (int i = 0; i < 100; ++i) ads += ad_bytes(kToday, i == 0);
  dir.write("AD08.dat", ads);
  expiry[8] = 30;
  flags[8] = 1;
  context.free_at_start = 100 * 470 + 1024;  // 48,024
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD08.dat"), ads);
  EXPECT_EQ(flags[8], 1);
  EXPECT_EQ(platform.clock.slept_ms, 5000);
  EXPECT_SCREEN(console.screen(), 15, 16, "  ERROR! Not Enough Disk Space to Process AD08.DAT  ",
                "@X0C");

  // One byte more than 48,024 is enough. The second run needs no new setup, as the refused one
  // left both the file and its flag as they were.
  context.free_at_start = 48025;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD08.dat"), ads.substr(470));
  EXPECT_EQ(flags[8], 0);
}

// AD01 needs more than 3 * 470 + 1024 = 2434 bytes and has exactly that; AD02 needs more than 1964
// and is compacted.
TEST_F(CompactAdsTest, AfterTheDiskMessageThePassGoesOn) {
  const std::string big = ad_bytes(kToday, true) + ad_bytes(kToday) + ad_bytes(kToday);
  dir.write("AD01.dat", big);
  const std::string kept = ad_bytes(kToday, false, "KEPT");
  dir.write("AD02.dat", kept + ad_bytes(kToday, true));
  expiry[1] = expiry[2] = 30;
  flags[1] = flags[2] = 1;
  context.free_at_start = 3 * 470 + 1024;  // enough for two records, not three
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD01.dat"), big);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(dir.read("AD02.dat"), kept);
  EXPECT_EQ(flags[2], 0);
}

TEST_F(CompactAdsTest, UnmeasuredFreeSpaceFailsEveryDiskTest) {
  const std::string ads = ad_bytes(kToday, true);
  dir.write("AD01.dat", ads);
  expiry[1] = 30;
  flags[1] = 1;
  // -1 stands for free space that could not be measured; it is below any need, so the file is left
  // alone.
  context.free_at_start = -1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD01.dat"), ads);
}

// An empty file has no first ad to judge. It is not erased, unlike a file whose ads were all
// dropped, and the flag stays set.
TEST_F(CompactAdsTest, AnEmptyFileIsLeftAloneWhateverItsFlag) {
  dir.write("AD09.dat", "");
  expiry[9] = 30;
  flags[9] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_TRUE(dir.exists("AD09.dat"));
  EXPECT_EQ(dir.size("AD09.dat"), 0);
  EXPECT_EQ(flags[9], 1);
}

TEST_F(CompactAdsTest, AFailedFileStopsThePassWithErrorTwo) {
  const std::string young = ad_bytes(kToday) + ad_bytes(kToday, true);
  dir.write("AD01.dat", young);
  const std::string failing = ad_bytes(kToday, true) + ad_bytes(kToday);
  dir.write("AD03.dat", failing);
  // Its one ad is deleted, so the file would vanish if the pass went on after the failure.
  const std::string later = ad_bytes(kToday, true);
  dir.write("AD05.dat", later);
  expiry[1] = expiry[3] = expiry[5] = 30;
  flags[3] = flags[5] = 1;
  // The copy cannot be made: a folder stands in the temp file's place.
  dir.make_folder("ADPURG.TMP");
  EXPECT_EQ(run(), UtilityError::kAdFile);
  EXPECT_EQ(error_ad, 3);
  EXPECT_EQ(dir.read("AD01.dat"), young);
  EXPECT_EQ(dir.read("AD03.dat"), failing);
  EXPECT_EQ(flags[3], 1);
  // Later files are not looked at.
  EXPECT_EQ(dir.read("AD05.dat"), later);
  EXPECT_EQ(flags[5], 1);
}

// A read-only file is passed over without an error, so the result is kNone, not the kAdFile of a
// failed copy.
TEST_F(CompactAdsTest, AReadOnlyAdFileIsLeftAsTheSysopMarkedIt) {
  const std::string ads = ad_bytes(kToday, true) + ad_bytes(kToday);
  dir.write("AD01.dat", ads);
  dir.make_read_only("AD01.dat");
  expiry[1] = 30;
  flags[1] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD01.dat"), ads);
  EXPECT_EQ(flags[1], 1);
}

}  // namespace
}  // namespace zobek::test
