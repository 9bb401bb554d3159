// SPDX-License-Identifier: GPL-2.0-or-later
// Crash tests: an operation run on a fixture folder with the machine
// stopping at each of its file calls in turn, and once more after it ended,
// each time followed by a power cut that loses whatever was not synced
// (FaultyFileSystem's crash mode). What the folder holds afterwards is
// handed to the test's check together with whether the operation had told
// its caller that it succeeded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "shared/door_dir.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

using Files = std::map<std::string, std::string>;

struct CrashPoint {
  int64_t call;       // the call the machine stopped at; total + 1: after the end
  int64_t total;      // the operation's calls without a crash
  bool succeeded;     // what the operation told its caller
  std::string calls;  // the calls made, for failure messages
};

// Lays out a fresh fixture in `dir` for every run; `operation` works on the
// DoorDir it is given and says whether it succeeded; `check` looks at the
// folder after the power cut. The operation must succeed without a crash.
// `ahead`: an entry whose last change reaches the disk before the folder
// is synced (FaultyFileSystem::lose_unsynced).
void crash_at_every_call(const std::function<void(const TempDir&)>& setup,
                         const std::function<bool(const DoorDir&)>& operation,
                         const std::function<void(const TempDir&, const CrashPoint&)>& check,
                         const std::string& ahead = "");

// The files of the folder, without those named in `ignored` (temp files a
// crash may leave, the lock file).
Files files_of(const TempDir& dir, const std::set<std::string>& ignored);

// Each file of `after` holds exactly its bytes in `before` or in `done`,
// and each file missing from `after` is missing from one of them; with
// `all_done`, every file is as in `done`. Failures name the file; the
// caller's trace names the point.
void expect_old_or_new(const Files& after, const Files& before, const Files& done, bool all_done,
                       const CrashPoint& point);

}  // namespace zobek::test
