// SPDX-License-Identifier: GPL-2.0-or-later
// Several nodes of one board in real processes at once: each child holds the
// door directory as a door session does (the session byte of ZOBEK.LCK
// shared, the data files' locks waited for on a fake clock whose polls take
// real time) and runs its body when all of them have arrived, so that they
// act at the same moment.
#pragma once

#include <functional>
#include <vector>

#include "shared/door_dir.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

// Runs body(dir, node) for node 0 .. nodes - 1, each in a child of its own,
// and returns their exit statuses in node order (1 for a child that could
// not take the session lock, 254 for one that hung).
std::vector<int> run_nodes_at_once(const TempDir& shared, int nodes,
                                   const std::function<int(const DoorDir&, int)>& body);

}  // namespace zobek::test
