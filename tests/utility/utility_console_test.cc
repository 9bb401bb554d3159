// SPDX-License-Identifier: GPL-2.0-or-later
// The console's redraw limit: the terminal is drawn at most once per
// kFrameMs of the platform's clock during a pass, and the last state is
// always drawn by the pauses and at the end.
#include "utility/compact/utility_console.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/fake_platform.h"
#include "tests/harness/screen_assert.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/utility_error.h"
#include "utility/compact/compact_ads.h"
#include "utility/compact/progress.h"

namespace zobek::test {
namespace {

// The fake clock, moved on by `tick` ms whenever it is read: time passes
// while the utility works.
class TickingPlatform : public FakePlatform {
 public:
  class Ticking : public Clock {
   public:
    explicit Ticking(TickingPlatform& p) : p_(p) {}
    int64_t now_ms() override {
      p_.FakePlatform::clock.advance(p_.tick);
      ++p_.readings;
      return p_.FakePlatform::clock.now_ms();
    }
    void sleep_ms(int64_t ms) override { p_.FakePlatform::clock.sleep_ms(ms); }
    WallTime wall_time() override { return p_.FakePlatform::clock.wall_time(); }

   private:
    TickingPlatform& p_;
  };

  Clock& clock() override { return ticking_; }

  int64_t tick = 0;
  int readings = 0;

 private:
  Ticking ticking_{*this};
};

bool same_screen(const VirtualScreen& a, const VirtualScreen& b) {
  for (int y = 1; y <= 25; ++y) {
    if (a.row(y) != b.row(y)) return false;
    for (int x = 1; x <= 80; ++x) {
      if (a.colour_code(x, y) != b.colour_code(x, y)) return false;
    }
  }
  return true;
}

TEST(UtilityConsoleFrames, ChangesWithinAFrameWaitForTheNextFlushAfterIt) {
  FakePlatform platform;
  UtilityConsole console(platform);
  console.write("ONE");
  console.flush();  // the first change is drawn at once
  EXPECT_EQ(platform.console.frames, 1);
  console.write(" TWO");
  console.flush();
  platform.clock.advance(UtilityConsole::kFrameMs - 1);
  console.flush();
  EXPECT_EQ(platform.console.frames, 1);
  EXPECT_EQ(platform.console.shown.row(1), "ONE");
  platform.clock.advance(1);
  console.flush();
  EXPECT_EQ(platform.console.frames, 2);
  EXPECT_EQ(platform.console.shown.row(1), "ONE TWO");
  console.flush();  // nothing new: nothing drawn, however late
  platform.clock.advance(1000);
  console.flush();
  EXPECT_EQ(platform.console.frames, 2);
}

TEST(UtilityConsoleFrames, PausesAndTheEndDrawTheLastState) {
  FakePlatform platform;
  UtilityConsole console(platform);
  console.flush();
  console.write("BEFORE THE PAUSE");
  console.flush();
  EXPECT_EQ(platform.console.shown.row(1), "");
  console.delay_ms(10);
  EXPECT_EQ(platform.console.shown.row(1), "BEFORE THE PAUSE");
  console.write(" AND THE END");
  console.flush();
  console.restore_terminal();
  EXPECT_EQ(platform.console.shown.row(1), "BEFORE THE PAUSE AND THE END");
  EXPECT_TRUE(platform.console.restored);
}

class CompactionFramesTest : public PassTest {};

TEST_F(CompactionFramesTest, ALargePassRedrawsAboutThirtyTimesASecondAndEndsOnItsLastState) {
  TickingPlatform ticking;
  ticking.tick = 1;  // a millisecond passes at every look at the clock
  UtilityConsole on_terminal(ticking);
  std::string ads;
  for (int i = 0; i < 3000; ++i) ads += ad_bytes(date_2026(12, 21), i % 7 == 0);
  dir.write("AD01.dat", ads);
  ExpiryDays expiry;
  expiry.fill(0);
  expiry[1] = 30;
  flags[1] = 1;
  PassContext pass{door, on_terminal, context.free_at_start, context.today, {}};
  VirtualScreen at_pause, when_done;
  ticking.FakePlatform::clock.on_sleep = [&](int64_t) {
    at_pause = ticking.console.shown;
    when_done = on_terminal.screen();
  };
  int error_ad = 0;
  ASSERT_EQ(compact_ads(pass, expiry, flags, &error_ad), UtilityError::kNone);
  // The clock was read at most once per change; each frame spans kFrameMs
  // of them, and the closing pause draws one more.
  EXPECT_GT(ticking.console.frames, 3);
  EXPECT_LE(ticking.console.frames, ticking.readings / UtilityConsole::kFrameMs + 2);
  EXPECT_TRUE(same_screen(at_pause, when_done)) << at_pause.dump();
  EXPECT_SCREEN(at_pause, 15, 17, std::string(51, '.'), "@X0C");
  EXPECT_SCREEN(at_pause, 64, 19, "100", "@X0C");
}

}  // namespace
}  // namespace zobek::test
