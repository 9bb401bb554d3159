// SPDX-License-Identifier: GPL-2.0-or-later
// The copy of a compaction as the file changes under it: records appended by
// another process while the copy runs are kept, a torn record is not, and
// the bursts and the bar stay within their bounds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/appending_file_system.h"
#include "tests/harness/screen_assert.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/utility_error.h"
#include "utility/compact/compact_ads.h"

namespace zobek::test {
namespace {

const std::string kToday = date_2026(12, 21);

// count ads titled from `first` on; every tenth of them deleted when asked.
std::string ads(int first, int count, bool some_deleted, std::string* survivors) {
  std::string bytes;
  for (int i = first; i < first + count; ++i) {
    const bool deleted = some_deleted && i % 10 == 3;
    const std::string ad = ad_bytes(kToday, deleted, "AD " + std::to_string(i));
    bytes += ad;
    if (!deleted) *survivors += ad;
  }
  return bytes;
}

class CompactionCopyTest : public PassTest {
 protected:
  UtilityError run(FileSystem& fs) {
    const DoorDir watched(dir.path(), &fs);
    PassContext on_watched{watched, console, context.free_at_start, context.today,
                           context.on_burst};
    ExpiryDays expiry;
    expiry.fill(0);
    expiry[7] = 30;
    flags[7] = 1;
    int error_ad = 0;
    return compact_ads(on_watched, expiry, flags, &error_ad);
  }
};

TEST_F(CompactionCopyTest, AdsAppendedWhileTheCopyRunsAreKept) {
  // 1200 ads are read in three runs of 557 (about 256 KB; the third short);
  // one more read finds the end. The survey reads once before the copy
  // opens the file.
  for (int at : {2, 3, 4, 5}) {
    std::string survivors;
    dir.write("AD07.dat", ads(0, 1200, true, &survivors));
    const std::string appended = ads(1200, 95, false, &survivors);
    AppendingFileSystem fs(dir.file("AD07.dat"), at, appended);
    VirtualScreen last_burst;
    context.on_burst = [&](int64_t, int) { last_burst = console.screen(); };
    EXPECT_EQ(run(fs), UtilityError::kNone) << "appended before read " << at;
    EXPECT_TRUE(dir.read("AD07.dat") == survivors) << "appended before read " << at;
    EXPECT_GE(fs.reads(), at);
    // The bar stops at 50 dots however far the file grew: the spinner
    // stands right of them, and nothing beyond.
    EXPECT_SCREEN(last_burst, 15, 17, std::string(50, '.'), "@X0C");
    EXPECT_SCREEN(last_burst, 66, 17, " ");
  }
}

TEST_F(CompactionCopyTest, ATornRecordAppendedDuringTheCopyIsLeftOut) {
  std::string survivors;
  dir.write("AD07.dat", ads(0, 100, true, &survivors));
  std::string whole;
  const std::string appended = ads(100, 2, false, &whole);
  survivors += whole;
  AppendingFileSystem fs(dir.file("AD07.dat"), 3, appended + ad_bytes(kToday).substr(0, 300));
  EXPECT_EQ(run(fs), UtilityError::kNone);
  EXPECT_EQ(dir.read("AD07.dat"), survivors);
}

TEST_F(CompactionCopyTest, ABurstThatEndsAtTheEndOfTheFileIsWrittenOnce) {
  std::string survivors;
  dir.write("AD07.dat", ads(0, 180, false, &survivors));
  std::vector<std::pair<int64_t, int>> bursts;
  context.on_burst = [&](int64_t read, int written) { bursts.emplace_back(read, written); };
  AppendingFileSystem fs(dir.file("AD07.dat"), 0, "");
  EXPECT_EQ(run(fs), UtilityError::kNone);
  const std::vector<std::pair<int64_t, int>> want = {{90, 90}, {180, 90}};
  EXPECT_EQ(bursts, want);
  EXPECT_EQ(dir.read("AD07.dat"), survivors);
}

}  // namespace
}  // namespace zobek::test
