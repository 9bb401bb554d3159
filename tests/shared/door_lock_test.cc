// ZOBEK.LCK between processes: which byte stands for which file, what a
// shared session lets in and keeps out, and that nested holds of one file
// keep its byte until the last of them ends. A second process looks at the
// locks, since a process never conflicts with its own.
#include "shared/door_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

TEST(DoorLockTest, EachDataFileHasItsByteInAnyCase) {
  const struct {
    const char* name;
    int byte;
  } cases[] = {{"AD01.dat", 1},      {"ad07.DAT", 7},    {"AD20.dat", 20},   {"MESS.DAT", 21},
               {"messname.dat", 22}, {"DELTRK.DAT", 23}, {"AD21.dat", -1},   {"AD1.dat", -1},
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

}  // namespace
}  // namespace zobek::test
