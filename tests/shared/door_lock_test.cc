// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEK.LCK between processes: which byte stands for which file, what a
// shared session lets in and keeps out, that nested holds of one file keep
// its byte until the last of them ends, and how long a held byte is waited
// for. A second process looks at the
// locks, since a process never conflicts with its own.
#include "shared/door_lock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

TEST(DoorLockTest, EachDataFileHasItsByteInAnyCase) {
  const struct {
    const char* name;
    int byte;
  } cases[] = {{"AD01.dat", 1},      {"ad07.DAT", 7},    {"AD20.dat", 20},   {"MESS.DAT", 21},
               {"messname.dat", 22}, {"DELTRK.DAT", 23}, {"callers.dat", 24}, {"AD21.dat", -1},   {"AD1.dat", -1},
               {"ZOBEK.LCK", -1},    {"DELTRK.TMP", -1}, {"PCBOARD.SYS", -1}};
  for (const auto& c : cases) EXPECT_EQ(DoorLock::byte_of(c.name), c.byte) << c.name;
}

// In a child: what a second process gets when it tries the session byte.
int try_in_child(const TempDir& dir, LockMode mode) {
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
  if (lock == nullptr) return 100;
  return static_cast<int>(lock->try_session(mode));
}

TEST(DoorLockTest, SharedSessionsMeetAndKeepTheUtilityOut) {
  TempDir dir;
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(dir.exists(kLockFile));
  ASSERT_EQ(lock->try_session(LockMode::kShared), LockResult::kTaken);
  const auto other = [&](LockMode mode) {
    return wait_child(start_child([&] { return try_in_child(dir, mode); }));
  };
  EXPECT_EQ(other(LockMode::kShared), static_cast<int>(LockResult::kTaken));
  EXPECT_EQ(other(LockMode::kExclusive), static_cast<int>(LockResult::kBusy));

  ASSERT_EQ(lock->try_session(LockMode::kExclusive), LockResult::kTaken);
  EXPECT_EQ(other(LockMode::kShared), static_cast<int>(LockResult::kBusy));
  LockHolder holder;
  EXPECT_FALSE(lock->session_holder(LockMode::kExclusive, &holder)) << "not its own";
}

TEST(DoorLockTest, NestedHoldsKeepTheByteUntilTheLastEnds) {
  TempDir dir;
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
  ASSERT_NE(lock, nullptr);
  // 0 when another process finds MESSNAME.DAT's byte held, 1 when free.
  const auto held_elsewhere = [&] {
    return wait_child(start_child([&] {
      std::unique_ptr<File> file =
          posix_file_system().open_existing(dir.file(kLockFile), FileSystem::Access::kReadWrite);
      LockHolder holder;
      if (file == nullptr) return 100;
      return file->lock_holder(DoorLock::byte_of(kMessageNameFile), 1, LockMode::kExclusive,
                               &holder)
                 ? 0
                 : 1;
    }));
  };
  FileHold outer;
  ASSERT_TRUE(lock->hold_file(kMessageNameFile, &outer));
  {
    FileHold inner;
    ASSERT_TRUE(lock->hold_file("messname.dat", &inner));
  }
  EXPECT_EQ(held_elsewhere(), 0);
  outer.release();
  EXPECT_EQ(held_elsewhere(), 1);
  FileHold none;
  EXPECT_FALSE(lock->hold_file("PCBOARD.SYS", &none));
}

// A clock for the waits: moves only when slept on, or (stopped) not even
// then, as the real clock does once the program is being ended.
class TestClock : public Clock {
 public:
  int64_t now_ms() override { return now; }
  void sleep_ms(int64_t ms) override {
    ++sleeps;
    if (!stopped) now += ms;
    if (on_sleep) on_sleep();
  }
  WallTime wall_time() override { return {}; }

  int64_t now = 0;
  int sleeps = 0;
  bool stopped = false;
  std::function<void()> on_sleep;
};

// Another process holding AD01.dat's byte until the gate opens.
int start_holder(const TempDir& dir, Gate& gate) {
  return start_child([&] { return hold_file_lock(dir, "AD01.dat", gate); });
}

TEST(DoorLockTest, AWaitForAByteHeldElsewhereEndsAtItsBound) {
  struct Case {
    const char* what;
    bool with_clock;
    bool stopped;  // the clock's sleeps pass no time
    bool ending;   // the session must end
    int64_t waited_ms;
    bool reported;
    bool gave_up;
  } cases[] = {
      {"bound reached", true, false, false, kFileLockWaitMs, true, false},
      {"session ending", true, false, true, 0, false, true},
      {"clock stopped", true, true, false, 0, false, true},
      {"no clock", false, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Gate gate;
    const int holder = start_holder(dir, gate);
    ASSERT_TRUE(gate.wait_for(1)) << c.what;
    const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
    ASSERT_NE(lock, nullptr);
    TestClock clock;
    clock.stopped = c.stopped;
    std::vector<std::string> reports;
    LockWaits waits;
    if (c.with_clock) waits.clock = &clock;
    waits.ending = [&] { return c.ending; };
    waits.report = [&](const std::string& line) { reports.push_back(line); };
    lock->set_waits(waits);

    FileHold hold;
    EXPECT_FALSE(lock->hold_file("AD01.dat", &hold)) << c.what;
    EXPECT_EQ(clock.now, c.waited_ms) << c.what;
    EXPECT_EQ(lock->last_wait_gave_up(), c.gave_up) << c.what;
    if (c.reported) {
      // Polled, not slept through: a byte freed meanwhile is taken soon.
      EXPECT_EQ(clock.sleeps, kFileLockWaitMs / kFileLockPollMs) << c.what;
      ASSERT_EQ(reports.size(), 1u) << c.what;
      EXPECT_EQ(reports[0], dir.file("AD01.dat") + ": lock: not granted in 30 s (byte 1 of " +
                                dir.file(kLockFile) + " is held by process " +
                                std::to_string(holder) + ")");
    } else {
      EXPECT_TRUE(reports.empty()) << c.what;
    }
    gate.open();
    EXPECT_EQ(wait_child(holder), 0);
  }
}

TEST(DoorLockTest, AByteFreedDuringTheWaitIsTakenAtTheNextLook) {
  TempDir dir;
  Gate gate;
  const int holder = start_holder(dir, gate);
  ASSERT_TRUE(gate.wait_for(1));
  const std::unique_ptr<DoorLock> lock = DoorLock::open(dir.dir());
  TestClock clock;
  // The holder ends during the fifth pause.
  clock.on_sleep = [&] {
    if (clock.sleeps != 5) return;
    gate.open();
    wait_child(holder);
  };
  lock->set_waits(LockWaits{&clock, nullptr, nullptr});
  FileHold hold;
  EXPECT_TRUE(lock->hold_file("AD01.dat", &hold));
  EXPECT_EQ(clock.now, 5 * kFileLockPollMs);
  EXPECT_FALSE(lock->last_wait_gave_up());
}

}  // namespace
}  // namespace zobek::test
