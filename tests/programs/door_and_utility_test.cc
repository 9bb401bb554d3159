// SPDX-License-Identifier: GPL-2.0-or-later
// The door and the maintenance utility on one door directory, each in a
// process of its own: the utility never works while a caller is in the door
// (it waits its bounded time, gives up with its message and exit status and
// changes nothing, and compacts once the session has ended), and a caller
// who arrives while the utility works is told to come back later, with
// nothing of the directory read or written.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "door/frame/closing_screens.h"
#include "door/frame/door_exit_status.h"
#include "shared/door_lock.h"
#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"
#include "utility/compact/directory_lock.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

std::string stored_ad(const std::string& title, uint8_t deleted) {
  AdRecord ad;
  ad.seller = "ANN LEE";
  ad.date = "20261220";
  ad.title = title;
  ad.deleted = deleted;
  return stored(ad);
}

// A directory the utility has work in: AD01.dat holds a deleted ad and its
// flag is raised.
void give_the_utility_work(const TempDir& door) {
  door.write("AD01.dat", stored_ad("GONE", 1) + stored_ad("KEPT", 0));
  std::string flags(kDeletionFlagsSize, '\0');
  flags[0] = 1;
  door.write(kDeletionFlagsFile, flags);
}

bool said(const FakePlatform& platform, const std::string& text) {
  for (const std::string& line : platform.diagnostics) {
    if (line == text) return true;
  }
  return false;
}

TEST(DoorAndUtilityTest, UtilityWaitsForTheCallerGivesUpAndAfterTheSessionCompacts) {
  DoorRun layout;
  const TempDir& shared = layout.door;
  give_the_utility_work(shared);

  // A caller sits in the main menu until the test lets him press Q.
  Gate in_menu;
  const int door = start_child([&] {
    DoorRun run;
    run.use_door(shared);
    run.caller().then([&] { in_menu.arrive_and_wait(); }).type("Q");
    run.run();
    return run.closing_screen().row(12).find("Returning you to...") == std::string::npos;
  });
  ASSERT_TRUE(in_menu.wait_for(1));
  const std::map<std::string, std::string> before = shared.snapshot();

  // From cron: no terminal, only the failure goes to standard error.
  FakePlatform cron;
  cron.has_console = false;
  UtilityOptions options;
  options.wait_seconds = 90;
  EXPECT_EQ(run_utility(cron, shared.dir(), options), kUtilityBusy);
  EXPECT_EQ(cron.clock.slept_ms, 90 * 1000);
  EXPECT_EQ(cron.diagnostics, std::vector<std::string>{"Callers are still in the door: nothing "
                                                       "was changed. Run ZOBEKUTL later."});

  // On the sysop's terminal, told not to wait at all.
  FakePlatform sysop;
  options.wait_seconds = 0;
  EXPECT_EQ(run_utility(sysop, shared.dir(), options), kUtilityBusy);
  EXPECT_EQ(sysop.clock.slept_ms, 0);
  EXPECT_SCREEN(sysop.console.shown, kGaveUpLine.x, kGaveUpLine.y,
                "Callers are still in the door: nothing was changed. Run ZOBEKUTL later.", "@X0C");
  EXPECT_TRUE(sysop.console.restored);
  EXPECT_EQ(shared.snapshot(), before);

  in_menu.open();
  EXPECT_EQ(wait_child(door), 0);

  FakePlatform after;
  EXPECT_EQ(run_utility(after, shared.dir()), kUtilityDone);
  EXPECT_EQ(shared.read("AD01.dat"), stored_ad("KEPT", 0));
  EXPECT_EQ(shared.read(kDeletionFlagsFile)[0], '\0');
}

TEST(DoorAndUtilityTest, CallerWhoComesWhileTheUtilityWorksIsSentBackAndNothingIsWritten) {
  DoorRun run;
  give_the_utility_work(run.door);

  // The utility stops at its first pause, in the middle of AD01.dat's
  // compaction, until the test lets it go on.
  Gate working;
  const int utility = start_child([&] {
    FakePlatform platform;
    bool first = true;
    platform.clock.on_sleep = [&](int64_t) {
      if (first) working.arrive_and_wait();
      first = false;
    };
    return run_utility(platform, run.door.dir());
  });
  ASSERT_TRUE(working.wait_for(1));
  const std::map<std::string, std::string> before = run.door.snapshot();
  const std::string session_record = run.system.read("PCBOARD.SYS");

  run.caller().type("Q");
  EXPECT_EQ(run.run(), 0);
  const VirtualScreen shown = screen_before_last_clear(run.caller().sent);
  EXPECT_SCREEN(shown, kTidyingUpLine.x, kTidyingUpLine.y,
                "THE CLASSIFIEDS ARE BEING TIDIED UP. PLEASE COME BACK IN A FEW MINUTES!", "@X0E");
  // Four more looks a second apart, then the message's pause.
  EXPECT_EQ(run.platform.clock.slept_ms, 4 * 1000 + 5000);
  EXPECT_EQ(run.caller().sent.find("MAIN  MENU"), std::string::npos);
  // Only the sysop's log has a line more.
  std::map<std::string, std::string> after = run.door.snapshot();
  EXPECT_EQ(after["ZOBEK.LOG"].substr(26),
            "zobek/1 [JOHN DOE] caller sent back: ZOBEKUTL holds the door (\"being tidied up\" "
            "shown)\n");
  after.erase("ZOBEK.LOG");
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.system.read("PCBOARD.SYS"), session_record);

  working.open();
  EXPECT_EQ(wait_child(utility), kUtilityDone);
  EXPECT_EQ(run.door.read("AD01.dat"), stored_ad("KEPT", 0));
}

TEST(DoorAndUtilityTest, CallerGetsInWhenTheUtilityEndsWhileHeWaits) {
  DoorRun run;
  Gate holding;
  // Another process holds the directory as the utility does, and lets it go
  // as soon as the door has looked once.
  const int utility =
      start_child([&] { return hold_session(run.door, LockMode::kExclusive, holding); });
  ASSERT_TRUE(holding.wait_for(1));
  bool released = false;
  run.platform.clock.on_sleep = [&](int64_t) {
    if (released) return;
    released = true;
    holding.open();
    wait_child(utility);
  };
  run.caller().type("Q");
  run.run();
  EXPECT_TRUE(released);
  EXPECT_NE(run.caller().sent.find("MAIN  MENU"), std::string::npos);
  EXPECT_NE(run.closing_screen().row(12).find("Returning you to..."), std::string::npos);
}

TEST(DoorAndUtilityTest, AnUnusableLockFileKeepsBothProgramsOutOfTheFiles) {
  DoorRun run;
  give_the_utility_work(run.door);
  run.door.write(kLockFile, "");
  run.door.make_read_only(kLockFile);
  const std::map<std::string, std::string> before = run.door.snapshot();

  run.caller().type("Q");
  EXPECT_EQ(run.run(), kDoorNoDoorDir);
  const VirtualScreen shown = screen_before_last_clear(run.caller().sent);
  EXPECT_SCREEN(shown, kNoLockLine.x, kNoLockLine.y,
                "THE CLASSIFIEDS CANNOT BE OPENED NOW. PLEASE NOTIFY THE SYSOP!", "@X0C");
  EXPECT_TRUE(said(run.platform, "ZOBEK.LCK cannot be locked in " + run.door.path() +
                                     ": the door was not entered: " + run.door.file(kLockFile) +
                                     ": open: read-only (no write permission)"));

  FakePlatform sysop;
  EXPECT_EQ(run_utility(sysop, run.door.dir()), kUtilityNoLock);
  EXPECT_SCREEN(sysop.console.shown, kGaveUpLine.x, kGaveUpLine.y,
                "ZOBEK.LCK cannot be created or locked: nothing was changed.", "@X0C");
  EXPECT_TRUE(said(
      sysop, "zobekutl: " + run.door.file(kLockFile) + ": open: read-only (no write permission)"));
  std::map<std::string, std::string> after = run.door.snapshot();
  EXPECT_EQ(after["ZOBEK.LOG"].substr(26),
            "zobek/1 [JOHN DOE] caller sent back: ZOBEK.LCK cannot be locked: " +
                run.door.file(kLockFile) + ": open: read-only (no write permission)\n");
  after.erase("ZOBEK.LOG");
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace zobek::test
