// SPDX-License-Identifier: GPL-2.0-or-later
// The whole door while another node holds a data file's lock in ZOBEK.LCK
// and never lets it go (a node stopped while it held it): the wait ends at
// its bound on the file's own error screen, with nothing written and a line
// for the sysop that names the lock and the time; and a caller who hangs up
// while the door waits ends the wait at once, as after any lost carrier.
#include "door/frame/lock_waits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "door/messages/message_files.h"
#include "shared/door_lock.h"
#include "shared/records.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

void place_an_ad(ScriptedLine& caller, int category) {
  caller.type("P").type(std::to_string(category) + "\r");
  caller.type("OAK TABLE\r").type("555-0100\r").type("X1\r").type("10\r").type("\r");
}

TEST(LockWaitsTest, ALockNeverGrantedEndsOnItsFilesErrorScreenAfterThirtySeconds) {
  enum Step { kPlace, kRead, kStart };
  struct Case {
    const char* file;
    Step step;
    int x;                   // where the error screen's line starts
    const char* error_line;  // on row 11
  } cases[] = {
      {"AD03.dat", kPlace, 17, "ADS DATABASE # 03 ERROR! PLEASE NOTIFY SYSOP!"},
      // Marking the waiting message read takes the index's lock first, so
      // MESS.DAT is not touched either.
      {"MESSNAME.DAT", kRead, 15, "MESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
      // Loading the flags at the start.
      {"DELTRK.DAT", kStart, 16, "DELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
  };
  for (const Case& c : cases) {
    DoorRun run;
    write_mail(run, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
    if (c.step == kPlace) place_an_ad(run.caller(), 3);
    run.caller().type(c.step == kPlace ? "S" : "M").type("Q");
    const HeldByAnotherNode holder(run.door, c.file);
    const std::map<std::string, std::string> before = run.door.snapshot();
    int64_t asked_at = -1;
    run.platform.clock.on_sleep = [&](int64_t) {
      if (asked_at < 0) asked_at = run.platform.clock.now_ms();
    };

    EXPECT_EQ(run.run(), 0) << c.file;
    EXPECT_SCREEN(run.closing_screen(), c.x, 11, c.error_line) << c.file;
    std::map<std::string, std::string> after = run.door.snapshot();
    const std::string log = after["ZOBEK.LOG"];
    after.erase("ZOBEK.LOG");
    EXPECT_EQ(after, before) << c.file << ": something was written";
    const std::string line = lock_timeout_line(run.door, c.file, holder.pid());
    const int error = c.step == kPlace ? 3 : c.step == kRead ? 6 : 12;
    EXPECT_EQ(run.platform.diagnostics,
              std::vector<std::string>{"zobek: error " + std::to_string(error) + ": " + line})
        << c.file;
    // The error screen's line in the sysop's log carries it as its detail.
    EXPECT_NE(log.find("): " + line + "\n"), std::string::npos) << log;
    // The wait, then the error screen's pause.
    EXPECT_EQ(run.platform.clock.now_ms() - asked_at, kFileLockWaitMs + 5000) << c.file;
  }
}

TEST(LockWaitsTest, ACallerWhoHangsUpWhileTheDoorWaitsEndsAsAfterAnyLostCarrier) {
  DoorRun run;
  write_ads(run.door, 1, {test_ad("JOHN DOE", "OLD LAMP")});
  run.door.write(kDeletionFlagsFile, std::string(kDeletionFlagsSize, '\0'));
  run.caller().type("D").type("1\r").type("1\r").type("Y").type("Q");
  place_an_ad(run.caller(), 3);
  run.caller().type("S").hang_up();
  const HeldByAnotherNode holder(run.door, "AD03.dat");

  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(run.door.exists("AD03.dat"));
  EXPECT_EQ(read_ads(run.door, 1).at(0).deleted, 1);
  // The deletion's flag is saved although the session ended on a store
  // that failed.
  std::string flags(kDeletionFlagsSize, '\0');
  flags[0] = 1;
  EXPECT_EQ(run.door.read(kDeletionFlagsFile), flags);
  EXPECT_EQ(run.caller().sent.find("ERROR"), std::string::npos);
  EXPECT_EQ(run.platform.diagnostics, std::vector<std::string>{"Carrier Lost ..."});
  // A second's look at the line, the goodbye's pause: no lock's bound.
  EXPECT_LT(run.platform.clock.slept_ms, kFileLockWaitMs);
}

// The same waits one level down, where the session's error detail can be
// seen: the report is the detail, the same as the store's own failure (the
// door writes it for the sysop at its end), and at the close-down a lost
// line no longer ends the wait.
TEST(LockWaitsTest, TheReportIsTheErrorDetailAndTheCloseDownWaitsItsBound) {
  for (const LockWaitPhase phase : {LockWaitPhase::kSession, LockWaitPhase::kCloseDown}) {
    StartedKit started;
    started.caller().hang_up();
    const DoorDir plain = started.door.dir();
    const std::unique_ptr<DoorLock> lock = DoorLock::open(plain);
    ASSERT_NE(lock, nullptr);
    const DoorDir dir = plain.with_lock(lock.get());
    DoorSession s(*started.kit, dir);
    lock->set_waits(door_lock_waits(s, started.platform, phase));
    const HeldByAnotherNode holder(started.door, kMessageNameFile);

    FileFailure failure;
    const DoorError error =
        store_message(dir, mail("ANN LEE", "JOHN DOE", "BIKE", {"Sold?"}), &failure);
    EXPECT_EQ(error, DoorError::kMessageNameFile);
    EXPECT_FALSE(started.door.exists(kMessageFile));
    if (phase == LockWaitPhase::kSession) {
      EXPECT_TRUE(lock->last_wait_gave_up());
      EXPECT_EQ(s.error_detail, "");
      EXPECT_TRUE(started.kit->session_over());
    } else {
      EXPECT_FALSE(lock->last_wait_gave_up());
      EXPECT_EQ(s.error_detail, lock_timeout_line(started.door, kMessageNameFile, holder.pid()));
      EXPECT_EQ(failure.text(), s.error_detail);
      EXPECT_TRUE(started.platform.diagnostics.empty());
    }
  }
}

}  // namespace
}  // namespace zobek::test
