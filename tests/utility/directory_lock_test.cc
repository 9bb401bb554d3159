// The utility's wait for the door directory, against a real second process
// holding ZOBEK.LCK: another run of the utility is named as what it waits
// for, and callers who leave while it waits let the run go on at the next
// look.
#include "utility/compact/directory_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/harness/child_processes.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/temp_dir.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

bool said(const FakePlatform& platform, const std::string& text) {
  for (const std::string& line : platform.diagnostics) {
    if (line == text) return true;
  }
  return false;
}

TEST(DirectoryLockTest, AnotherRunOfTheUtilityIsNamedAndOutlastsTheWait) {
  TempDir dir;
  Gate holding;
  const int other = start_child([&] { return hold_session(dir, LockMode::kExclusive, holding); });
  ASSERT_TRUE(holding.wait_for(1));

  FakePlatform cron;
  cron.has_console = false;
  UtilityOptions options;
  options.wait_seconds = 3;
  EXPECT_EQ(run_utility(cron, dir.dir(), options), kUtilityBusy);
  EXPECT_EQ(cron.clock.slept_ms, 3000);
  EXPECT_TRUE(said(cron, "ZOBEKUTL is waiting for another run of ZOBEKUTL to end..."));
  EXPECT_TRUE(said(cron, "Another run of ZOBEKUTL is still working: nothing was changed."));
  EXPECT_FALSE(said(cron, "ZOBEKUTL is waiting for the callers in the door to leave..."));

  holding.open();
  EXPECT_EQ(wait_child(other), 0);
}

TEST(DirectoryLockTest, CallersWhoLeaveDuringTheWaitLetTheRunGoOn) {
  TempDir dir;
  Gate holding;
  const int door = start_child([&] { return hold_session(dir, LockMode::kShared, holding); });
  ASSERT_TRUE(holding.wait_for(1));

  FakePlatform sysop;
  sysop.has_console = false;
  // The caller leaves during the utility's first second of waiting.
  bool left = false;
  sysop.clock.on_sleep = [&](int64_t) {
    if (left) return;
    left = true;
    holding.open();
    wait_child(door);
  };
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
  ASSERT_NE(lock, nullptr);
  UtilityConsole console(sysop);
  EXPECT_EQ(hold_directory(sysop, console, lock.get(), 60), DirectoryHold::kHeld);
  EXPECT_TRUE(left);
  EXPECT_EQ(sysop.clock.slept_ms, 1000);
  EXPECT_TRUE(said(sysop, "ZOBEKUTL is waiting for the callers in the door to leave..."));
  EXPECT_FALSE(
      said(sysop, "Callers are still in the door: nothing was changed. Run ZOBEKUTL later."));
}

}  // namespace
}  // namespace zobek::test
