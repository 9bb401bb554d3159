// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/compact_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/screen_assert.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/utility_error.h"

namespace zobek::test {
namespace {

class CompactMessagesTest : public PassTest {
 protected:
  // The limit is an argument here, as there is one message file; flags carries the request in and
  // the outcome back.
  UtilityError run(int message_expiry_days) {
    return compact_messages(context, message_expiry_days, flags);
  }
};

TEST_F(CompactMessagesTest, WithoutMessDatNothingHappens) {
  flags[kMessFlag] = 1;
  EXPECT_EQ(run(30), UtilityError::kNone);
  EXPECT_FALSE(dir.exists("MESS.DAT"));
  EXPECT_FALSE(dir.exists("MESSPURG.TMP"));
  EXPECT_EQ(flags[kMessFlag], 1);
  EXPECT_EQ(platform.clock.slept_ms, 0);
}

// A limit of 0 turns off only the age rule, so the message of 1999 stays. For ad files the same 0
// stops compaction altogether.
TEST_F(CompactMessagesTest, FlagSetAndNoLimitDropsOnlyTheReadOnes) {
  const std::string first = message_bytes("BOB", "19990101");
  const std::string third = message_bytes("CAROL", "20000101", false, "DAN");
  dir.write("MESS.DAT", first + message_bytes("BOB", "20261220", true) + third);
  flags[kMessFlag] = 1;
  EXPECT_EQ(run(0), UtilityError::kNone);
  // Byte for byte, the stored record number included.
  EXPECT_EQ(dir.read("MESS.DAT"), first + third);
  EXPECT_EQ(flags[kMessFlag], 0);
  EXPECT_FALSE(dir.exists("MESSPURG.TMP"));
}

// With today as day 1, 21 November is 31 days old and goes, while 22 November is exactly 30 and
// stays. The read message goes at any age.
TEST_F(CompactMessagesTest, AnExpiredFirstMessageTriggersThePass) {
  const std::string thirty = message_bytes("BOB", date_2026(11, 22));
  const std::string today = message_bytes("ANN", date_2026(12, 21));
  dir.write("MESS.DAT", message_bytes("BOB", date_2026(11, 21)) + thirty +
                            message_bytes("ANN", date_2026(12, 1), true) + today);
  EXPECT_EQ(run(30), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESS.DAT"), thirty + today);
  EXPECT_EQ(flags[kMessFlag], 0);
}

// The first message is 30 days old and within the limit, so the read one and the one of 2020
// behind it are not reached.
TEST_F(CompactMessagesTest, AFirstMessageWithinTheLimitLeavesTheFileUntouched) {
  const std::string messages = message_bytes("BOB", date_2026(11, 22)) +
                               message_bytes("ANN", date_2026(12, 1), true) +
                               message_bytes("ANN", "20200101");
  dir.write("MESS.DAT", messages);
  EXPECT_EQ(run(30), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_EQ(flags[kMessFlag], 0);
  EXPECT_EQ(platform.clock.slept_ms, 0);
}

TEST_F(CompactMessagesTest, EveryMessageReadErasesTheFile) {
  dir.write("MESS.DAT",
            message_bytes("BOB", "20261220", true) + message_bytes("ANN", "20261221", true));
  flags[kMessFlag] = 1;
  // With no survivors the file is removed, not left empty.
  EXPECT_EQ(run(0), UtilityError::kNone);
  EXPECT_FALSE(dir.exists("MESS.DAT"));
  EXPECT_FALSE(dir.exists("MESSPURG.TMP"));
  EXPECT_EQ(flags[kMessFlag], 0);
}

TEST_F(CompactMessagesTest, SurvivorsGoOutInBurstsOfAHundred) {
  std::string messages;
  // 201 survivors fill two bursts of 100 and leave one. The read message added after them is
  // dropped but still counted as read, hence 202 in the last pair.
  for (int i = 0; i < 201; ++i) messages += message_bytes("R" + std::to_string(i), "20261221");
  dir.write("MESS.DAT", messages + message_bytes("GONE", "20261221", true));
  flags[kMessFlag] = 1;
  std::vector<std::pair<int64_t, int>> bursts;
  VirtualScreen during;
  context.on_burst = [&](int64_t read, int written) {
    bursts.emplace_back(read, written);
    during = console.screen();
  };
  EXPECT_EQ(run(0), UtilityError::kNone);
  const std::vector<std::pair<int64_t, int>> want = {{100, 100}, {200, 100}, {202, 1}};
  EXPECT_EQ(bursts, want);
  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_SCREEN(during, 30, 16, "Updating Message File", "@X09");
}

TEST_F(CompactMessagesTest, TooLittleSpaceShowsTheMessageAndKeepsTheFlag) {
  const std::string messages = message_bytes("BOB", "20261220", true);
  dir.write("MESS.DAT", messages);
  flags[kMessFlag] = 1;
  // Exactly one 509-byte record plus 1024 is still too little; the space must exceed it. Had the
  // pass run, the only message, a read one, would have taken the file with it.
  context.free_at_start = 509 + 1024;
  EXPECT_EQ(run(0), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_EQ(flags[kMessFlag], 1);
  EXPECT_EQ(platform.clock.slept_ms, 5000);
  EXPECT_SCREEN(console.screen(), 15, 16, "  ERROR! Not Enough Disk Space to Process MESS.DAT",
                "@X0C");
}

TEST_F(CompactMessagesTest, AFailedCopyIsErrorFiveAndKeepsTheFile) {
  const std::string messages =
      message_bytes("BOB", "20261220", true) + message_bytes("ANN", "20261220");
  dir.write("MESS.DAT", messages);
  flags[kMessFlag] = 1;
  // A folder under the copy's name keeps the copy from being created.
  dir.make_folder("MESSPURG.TMP");
  EXPECT_EQ(run(0), UtilityError::kMessFile);
  EXPECT_EQ(dir.read("MESS.DAT"), messages);
  EXPECT_EQ(flags[kMessFlag], 1);
}

TEST_F(CompactMessagesTest, ALeftOverCopyIsEmptiedFirst) {
  const std::string kept = message_bytes("ANN", "20261220");
  dir.write("MESS.DAT", message_bytes("BOB", "20261220", true) + kept);
  // If the copy were opened for appending, this old message would end up in MESS.DAT ahead of the
  // kept one.
  dir.write("MESSPURG.TMP", message_bytes("OLD", "20200101"));
  flags[kMessFlag] = 1;
  EXPECT_EQ(run(0), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESS.DAT"), kept);
  EXPECT_FALSE(dir.exists("MESSPURG.TMP"));
}

}  // namespace
}  // namespace zobek::test
