// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/crash_points.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/harness/faulty_file_system.h"

namespace zobek::test {

void crash_at_every_call(const std::function<void(const TempDir&)>& setup,
                         const std::function<bool(const DoorDir&)>& operation,
                         const std::function<void(const TempDir&, const CrashPoint&)>& check,
                         const std::string& ahead) {
  int64_t total = 0;
  {
    TempDir dir;
    setup(dir);
    FaultyFileSystem fs(posix_file_system());
    ASSERT_TRUE(operation(DoorDir(dir.path(), &fs))) << "the operation fails without a crash";
    total = fs.calls(FsCall::kAny);
  }
  ASSERT_GT(total, 0);
  for (int64_t call = 1; call <= total + 1; ++call) {
    TempDir dir;
    setup(dir);
    FaultyFileSystem fs(posix_file_system());
    fs.crash_at(dir.path(), call);
    CrashPoint point{call, total, false, ""};
    point.succeeded = operation(DoorDir(dir.path(), &fs));
    for (const std::string& line : fs.log()) point.calls += line + "\n";
    fs.lose_unsynced(ahead);
    SCOPED_TRACE("crash at call " + std::to_string(call) + " of " + std::to_string(total) +
                 (call > total ? " (after the end)" : "") + ":\n" + point.calls);
    check(dir, point);
  }
}

Files files_of(const TempDir& dir, const std::set<std::string>& ignored) {
  Files files = dir.snapshot();
  for (const std::string& name : ignored) files.erase(name);
  return files;
}

void expect_old_or_new(const Files& after, const Files& before, const Files& done, bool all_done,
                       const CrashPoint&) {
  std::set<std::string> names;
  for (const Files* files : {&before, &done, &after}) {
    for (const auto& [name, bytes] : *files) names.insert(name);
  }
  // Names from all three sets are visited, so a file that vanished or newly appeared is checked
  // too. A missing file counts as old only if it was missing before.
  for (const std::string& name : names) {
    const auto a = after.find(name), b = before.find(name), d = done.find(name);
    const bool as_before =
        a == after.end() ? b == before.end() : b != before.end() && b->second == a->second;
    const bool as_done =
        a == after.end() ? d == done.end() : d != done.end() && d->second == a->second;
    const std::string holds =
        a == after.end() ? "nothing (it is gone)" : std::to_string(a->second.size()) + " bytes";
    if (all_done) {
      EXPECT_TRUE(as_done) << name << " lost what the caller was told is stored: it holds "
                           << holds;
    } else {
      EXPECT_TRUE(as_before || as_done) << name << " is neither old nor new: it holds " << holds;
    }
  }
}

}  // namespace zobek::test
