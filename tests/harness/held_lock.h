// Another node holding a data file's byte of ZOBEK.LCK for as long as the
// object lives: a child process that takes the byte and waits at a gate, as
// a node stopped while it held the lock would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/door_lock.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

class HeldByAnotherNode {
 public:
  HeldByAnotherNode(const TempDir& door, const std::string& name) {
    pid_ = start_child([&] {
      const std::unique_ptr<DoorLock> lock = DoorLock::open(door.dir());
      FileHold hold;
      if (lock == nullptr || !lock->hold_file(name, &hold)) return 1;
      gate_.arrive_and_wait();
      return 0;
    });
    EXPECT_TRUE(gate_.wait_for(1)) << name << " was not taken";
  }
  ~HeldByAnotherNode() {
    gate_.open();
    EXPECT_EQ(wait_child(pid_), 0);
  }
  HeldByAnotherNode(const HeldByAnotherNode&) = delete;
  HeldByAnotherNode& operator=(const HeldByAnotherNode&) = delete;

  int pid() const { return pid_; }

 private:
  Gate gate_;
  int pid_ = -1;
};

// The line the door gives the sysop when the byte of `name` was not granted
// within the bound while process `pid` held it.
inline std::string lock_timeout_line(const TempDir& door, const std::string& name, int pid) {
  return door.file(name) + ": lock: not granted in 30 s (byte " +
         std::to_string(DoorLock::byte_of(name)) + " of " + door.file(kLockFile) +
         " is held by process " + std::to_string(pid) + ")";
}

}  // namespace zobek::test
