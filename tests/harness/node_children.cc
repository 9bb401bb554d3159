// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/node_children.h"

#include <memory>

#include "shared/door_lock.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/fake_platform.h"

namespace zobek::test {

std::vector<int> run_nodes_at_once(const TempDir& shared, int nodes,
                                   const std::function<int(const DoorDir&, int)>& body) {
  Gate start;
  std::vector<int> children;
  for (int node = 0; node < nodes; ++node) {
    children.push_back(start_child([&, node] {
      const DoorDir plain = shared.dir();
      const std::unique_ptr<DoorLock> lock = DoorLock::open(plain);
      if (lock == nullptr || lock->try_session(LockMode::kShared) != LockResult::kTaken) return 1;
      FakeClock clock;
      clock.on_sleep = real_time_polls();
      lock->set_waits(LockWaits{&clock, nullptr, nullptr});
      const DoorDir dir = plain.with_lock(lock.get());
      start.arrive_and_wait();
      return body(dir, node);
    }));
  }
  start.wait_for(nodes);
  start.open();
  std::vector<int> statuses;
  for (const int child : children) statuses.push_back(wait_child_for(child, 120000));
  return statuses;
}

}  // namespace zobek::test
