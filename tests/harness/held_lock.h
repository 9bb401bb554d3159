// SPDX-License-Identifier: GPL-2.0-or-later
// Other processes holding bytes of ZOBEK.LCK: the bodies of children that
// take the session byte (as a door session or a utility run does) or a data
// file's byte (as a door storing into it does) and keep it until a gate
// opens, and another node holding a data file's byte for as long as an
// object lives, as a node stopped while it held the lock would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/door_lock.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

// In a child: takes the session byte in `mode` (shared as a door session,
// exclusive as a utility run) and keeps it until the gate opens; 0, or 1
// when the byte was not granted.
inline int hold_session(const TempDir& door, LockMode mode, Gate& gate) {
  const std::unique_ptr<DoorLock> lock = DoorLock::open(door.dir());
  if (lock == nullptr || lock->try_session(mode) != LockResult::kTaken) return 1;
  gate.arrive_and_wait();
  return 0;
}

// In a child: the same with the byte of the data file `name`.
inline int hold_file_lock(const TempDir& door, const std::string& name, Gate& gate) {
  const std::unique_ptr<DoorLock> lock = DoorLock::open(door.dir());
  FileHold hold;
  if (lock == nullptr || !lock->hold_file(name, &hold)) return 1;
  gate.arrive_and_wait();
  return 0;
}

class HeldByAnotherNode {
 public:
  HeldByAnotherNode(const TempDir& door, const std::string& name) {
    pid_ = start_child([&] { return hold_file_lock(door, name, gate_); });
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
