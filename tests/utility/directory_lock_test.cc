// SPDX-License-Identifier: GPL-2.0-or-later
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
#include "tests/harness/recording_log.h"
#include "tests/harness/temp_dir.h"
#include "utility/common/exit_status.h"
#include "utility/compact/run_utility.h"
#include "utility/run_job.h"

namespace zobek::test {
namespace {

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
  // From cron only the failure is told.
  EXPECT_EQ(cron.diagnostics, std::vector<std::string>{
                                  "Another run of ZOBEKUTL is still working: nothing was changed."});
  // On the screen the wait names what it waits for.
  FakePlatform sysop;
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
  ASSERT_NE(lock, nullptr);
  UtilityConsole console(sysop);
  EXPECT_EQ(hold_directory(sysop, console, lock.get(), 1), DirectoryHold::kBusy);
  EXPECT_NE(sysop.console.shown.row(kWaitLine.y).find(
                "ZOBEKUTL is waiting for another run of ZOBEKUTL to end..."),
            std::string::npos);

  holding.open();
  EXPECT_EQ(wait_child(other), 0);
}

// From cron, a caller who leaves while the run waits: nothing on standard
// error (cron mails only failures), status 0, and the wait told in the
// summary on standard output and in the log.
TEST(DirectoryLockTest, ACronRunWhoseCallerLeavesSaysNothingOnStandardError) {
  TempDir dir;
  dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "0"});
  dir.write_lines("CATEGORY.DAT", {"01 30,@X0EA"});
  Gate holding;
  const int door = start_child([&] { return hold_session(dir, LockMode::kShared, holding); });
  ASSERT_TRUE(holding.wait_for(1));

  FakePlatform cron;
  cron.has_console = false;
  bool left = false;
  cron.clock.on_sleep = [&](int64_t) {
    if (left) return;
    left = true;
    holding.open();
    wait_child(door);
  };
  UtilityOptions options;
  options.wait_seconds = 60;
  RecordingLog log;
  EXPECT_EQ(run_job(cron, dir.dir(), options, log), kUtilityDone);
  EXPECT_TRUE(left);
  EXPECT_TRUE(cron.diagnostics.empty()) << cron.diagnostics.front();
  EXPECT_NE(cron.printed.find("the door was free after 1 s of waiting"), std::string::npos)
      << cron.printed;
}

TEST(DirectoryLockTest, CallersWhoLeaveDuringTheWaitLetTheRunGoOn) {
  TempDir dir;
  Gate holding;
  const int door = start_child([&] { return hold_session(dir, LockMode::kShared, holding); });
  ASSERT_TRUE(holding.wait_for(1));

  FakePlatform sysop;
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
  EXPECT_NE(sysop.console.shown.row(kWaitLine.y).find(
                "ZOBEKUTL is waiting for the callers in the door to leave..."),
            std::string::npos);
  EXPECT_EQ(sysop.console.shown.row(kGaveUpLine.y), "");
}

}  // namespace
}  // namespace zobek::test
