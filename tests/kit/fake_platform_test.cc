// SPDX-License-Identifier: GPL-2.0-or-later
// The scripted caller and the fake clock that every door test stands on.
#include "tests/harness/fake_platform.h"

#include <gtest/gtest.h>

namespace zobek::test {
namespace {

TEST(ScriptedLine, KeysComeOnlyToWaitingReads) {
  FakeClock clock;
  ScriptedLine line(clock);
  line.key("a").type_ahead("b");
  std::string got;
  // A read with a timeout of 0 does not count as waiting, so the key stays in the script; the next
  // read, which may wait 100 ms, gets it at once.
  EXPECT_EQ(line.read(&got, 0), LineStatus::kTimeout);
  EXPECT_EQ(line.read(&got, 100), LineStatus::kData);
  EXPECT_EQ(got, "a");
  EXPECT_EQ(line.read(&got, 0), LineStatus::kData);  // waiting after "a"
  // Reads append to the string; they do not replace it.
  EXPECT_EQ(got, "ab");
  EXPECT_EQ(clock.now_ms(), 0);
}

TEST(ScriptedLine, WaitsTakeUpTheReadersTime) {
  FakeClock clock;
  ScriptedLine line(clock);
  line.wait(45000).key("x");
  std::string got;
  EXPECT_EQ(line.read(&got, 30000), LineStatus::kTimeout);
  EXPECT_EQ(clock.now_ms(), 30000);
  // The first read used up 30000 of the 45000 ms, so this one gets the key after another 15000 and
  // returns before its own limit.
  EXPECT_EQ(line.read(&got, 30000), LineStatus::kData);
  EXPECT_EQ(got, "x");
  EXPECT_EQ(clock.now_ms(), 45000);
  EXPECT_TRUE(line.script_done());
}

TEST(ScriptedLine, HangupAndSilence) {
  FakeClock clock;
  ScriptedLine line(clock);
  line.key("k").hang_up();
  std::string got;
  EXPECT_TRUE(line.write("hi"));
  line.read(&got, 10);
  EXPECT_EQ(line.read(&got, 10), LineStatus::kHangup);
  EXPECT_FALSE(line.write("gone"));
  EXPECT_EQ(line.sent, "hi");
  // The write after the hang-up counts neither here nor in the sent text.
  EXPECT_EQ(line.writes, 1);

  ScriptedLine silent(clock);
  int64_t start = clock.now_ms();
  LineStatus status = LineStatus::kTimeout;
  while (status == LineStatus::kTimeout) status = silent.read(&got, 30000);
  EXPECT_EQ(status, LineStatus::kHangup);
  // With an empty script the line hangs up after six hours of fake time, here 720 reads of 30
  // seconds, so a loop that waits on silence still ends.
  EXPECT_EQ(clock.now_ms() - start, int64_t{6} * 3600 * 1000);
}

TEST(ScriptedLine, SnapshotAndThenRunWhenReached) {
  FakeClock clock;
  ScriptedLine line(clock);
  VirtualScreen shot;
  int calls = 0;
  line.key("1").snapshot(&shot).then([&] { ++calls; }).key("2");
  std::string got;
  line.write("first");
  line.read(&got, 100);
  // The steps after a key run when the next read reaches them, so the snapshot also holds what was
  // written in between.
  EXPECT_EQ(calls, 0);
  line.write(" second");
  line.read(&got, 100);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shot.row(1), "first second");
  EXPECT_EQ(got, "12");
}

TEST(FakeClock, WallTimeRunsOverMidnightAndTheYear) {
  FakeClock clock;
  clock.start = WallTime{{2028, 2, 28}, 23, 59, 30};
  // 2028 is a leap year: 23:59:30 on 28 February plus 45 seconds is 00:00:15 on the 29th.
  clock.advance(45000);
  WallTime t = clock.wall_time();
  EXPECT_EQ(t.date.year, 2028);
  EXPECT_EQ(t.date.month, 2);
  EXPECT_EQ(t.date.day, 29);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 15);
  clock.start = WallTime{{2026, 12, 31}, 23, 0, 0};
  clock.sleep_ms(3600 * 1000);
  t = clock.wall_time();
  EXPECT_EQ(t.date.year, 2027);
  EXPECT_EQ(t.date.month, 1);
  EXPECT_EQ(t.date.day, 1);
  // Counts the sleep alone, not the 45000 ms moved by advance.
  EXPECT_EQ(clock.slept_ms, 3600 * 1000);
}

TEST(FakePlatform, OpensOnlyStdioCallers) {
  FakePlatform p;
  std::string error;
  EXPECT_EQ(p.open_caller(CallerSpec{"modem"}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  auto line = p.open_caller(CallerSpec{"stdio"}, &error);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(p.callers_opened, 1);
  line->write("via");
  EXPECT_EQ(p.caller.sent, "via");
}

}  // namespace
}  // namespace zobek::test
