// SPDX-License-Identifier: GPL-2.0-or-later
// Real processes for the tests of what several nodes do at once on one door
// directory: a child runs a body (a whole door session, a utility run, a
// burst of stores) and ends with the body's result as its exit status, and
// gates let children meet so that they act at the same moment. fcntl locks
// hold only between processes, so these tests cannot use threads.
//
// A child never returns into the test: it ends with _exit, so the parent's
// objects (its temp folders above all) are not destroyed twice. Children
// report through their exit status only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zobek::test {

// Starts a child that runs body and exits with its result (0..125). Every
// Gate the child uses must exist before the fork. Returns the child's id.
int start_child(const std::function<int()>& body);

// Waits for the child; its exit status, or 128 + the signal that ended it.
int wait_child(int id);

// In a child: ends the process at once with that status, as a crash or a
// kill would, nothing cleaned up.
[[noreturn]] void end_child_now(int status);
// As wait_child, but a child still running after limit_ms is killed and
// kChildHung returned, so that a test of a wait that must end fails instead
// of hanging.
inline constexpr int kChildHung = 254;
int wait_child_for(int id, int64_t limit_ms);

// In the parent: true once the child sleeps in the kernel (a blocked read,
// write, poll or sleep), looking every millisecond; false when it ended or
// a minute passed.
bool wait_until_blocked(int id);

// A fake clock's on_sleep for a process that meets other real processes at
// the locks of ZOBEK.LCK: a lock wait polls on the fake clock, which would
// run through its whole bound in a moment of real time while the other
// process holds the lock for a real write and sync. Short sleeps (the
// polls) therefore also take their time for real; the screens' long pauses
// still pass at once.
std::function<void(int64_t)> real_time_polls();

// A meeting point made of two pipes. Each child calls arrive_and_wait; the
// parent waits until n children have arrived and then lets them all go at
// once. A gate's children must all be started before the parent calls
// wait_for.
class Gate {
 public:
  Gate();
  ~Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // In a child: says it is there, then blocks until the parent opens.
  void arrive_and_wait();
  // In the parent: true once n children have arrived; false when they can
  // no longer arrive (all of them ended) or a minute passed, so that a
  // broken test fails instead of hanging.
  bool wait_for(int n);
  // In the parent: lets go every child that wait_for counted, and every
  // later one once all children have arrived. Call it also after a failed
  // wait_for, or the children that did arrive wait for ever.
  void open();

 private:
  int arrive_[2];
  int release_[2];
  int arrived_ = 0;
  bool parent_ready_ = false;
  void become_parent();
};

}  // namespace zobek::test
