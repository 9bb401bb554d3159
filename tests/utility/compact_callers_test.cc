// SPDX-License-Identifier: GPL-2.0-or-later
// The callers' pass: CALLERS.DAT without the callers not seen for the
// sysop's number of days (line 5 of ZOBEK.CNF), the others byte for byte,
// and the file old or new after a power cut at any step of the copy.
#include "utility/compact/compact_callers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/caller_file.h"
#include "tests/harness/crash_points.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/recording_log.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/exit_status.h"
#include "utility/common/input_files.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

std::string caller_bytes(const std::string& name, const std::string& last_visit) {
  return caller_entry(name, last_visit, {saved_search(0, "BIKE")});
}

class CompactCallersTest : public PassTest {};

TEST_F(CompactCallersTest, LineFiveOfTheConfigurationSaysHowLongCallersAreKept) {
  const struct {
    std::vector<std::string> lines;
    int days;
  } cases[] = {
      {{"ZOBEK", "BOARD", "", "30"}, 365},
      {{"ZOBEK", "BOARD", "", "30", "90"}, 90},
      {{"ZOBEK", "BOARD", "", "30", "0"}, 0},
      {{"ZOBEK", "BOARD", "", "30", "keep for ever? no"}, 365},
      {{"ZOBEK", "BOARD", "", "30", "999999"}, 36500},
      {{"ZOBEK", "BOARD", "", "30", "9O"}, 0},  // a typo forgets nobody
      {{"ZOBEK", "BOARD", "", "30", "1 8"}, 0},
  };
  for (const auto& c : cases) {
    dir.write_lines("ZOBEK.CNF", c.lines);
    EXPECT_EQ(read_caller_keep_days(door), c.days) << c.lines.size();
  }
  dir.remove("ZOBEK.CNF");
  EXPECT_EQ(read_caller_keep_days(door), kCallerKeepDays);
}

TEST_F(CompactCallersTest, CallersNotSeenForTheDaysGoAndTheOthersStayByteForByte) {
  // Today is 2026-12-21: a visit of 2025-12-22 is 365 days old, one of
  // 2025-12-21 is 366.
  const std::string recent = caller_bytes("ANN LEE", "20261220");
  const std::string a_year = caller_bytes("BOB RAY", "20251222");
  dir.write(kCallerFile, caller_bytes("OLD TIMER", "20251221") + recent +
                             caller_bytes("NEVER DONE", "") + a_year);
  RecordingLog log;
  context.log = &log;
  compact_callers(context, 365);
  EXPECT_EQ(dir.read(kCallerFile), recent + a_year);
  EXPECT_FALSE(dir.exists(kCallerTempFile));
  EXPECT_TRUE(log.has("CALLERS.DAT compacted: 4 records read, 2 kept, 2 removed"));
  EXPECT_TRUE(context.notes.empty());

  compact_callers(context, 0);
  EXPECT_EQ(dir.read(kCallerFile), recent + a_year) << "0 keeps every caller";
}

TEST_F(CompactCallersTest, AFileThatCannotBeOpenedIsANoteAndStaysAsItIs) {
  dir.make_folder(kCallerFile);
  compact_callers(context, 365);
  ASSERT_EQ(context.notes.size(), 1u);
  EXPECT_NE(context.notes[0].find("the callers were not looked at"), std::string::npos);
}

// The nightly run works through CALLERS.DAT before the ad files, by line 5
// of ZOBEK.CNF; a file it cannot work on is a notice, the run goes on.
TEST(CompactCallersRunTest, TheNightlyRunForgetsTheCallersOfLineFive) {
  for (const bool broken : {false, true}) {
    TempDir dir;
    FakePlatform platform;
    platform.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0};
    dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "0", "30"});
    dir.write_lines("CATEGORY.DAT", {"01 30,@X0EFOR SALE"});
    const std::string recent = caller_bytes("ANN LEE", "20261201");
    if (broken) {
      dir.make_folder(kCallerFile);
    } else {
      dir.write(kCallerFile, caller_bytes("BOB RAY", "20261120") + recent);
    }
    const int status = run_utility(platform, dir.dir());
    if (broken) {
      EXPECT_EQ(status, kUtilityNotice);
      ASSERT_FALSE(platform.diagnostics.empty());
      EXPECT_NE(platform.diagnostics.back().find("the callers were not looked at"),
                std::string::npos)
          << platform.diagnostics.back();
    } else {
      EXPECT_EQ(status, kUtilityDone);
      EXPECT_EQ(dir.read(kCallerFile), recent);
    }
  }
}

TEST(CompactCallersCrashTest, APowerCutLeavesTheOldFileOrTheNewOne) {
  const std::string before_bytes =
      caller_bytes("OLD TIMER", "20200101") + caller_bytes("ANN LEE", "20261220");
  const auto setup = [&](const TempDir& d) { d.write(kCallerFile, before_bytes); };
  const auto pass = [](const DoorDir& dir) {
    FakePlatform platform;
    UtilityConsole console{platform};
    PassContext context{dir, console, int64_t{1} << 40, CivilDate{2026, 12, 21}, {}};
    compact_callers(context, 365);
    // The run's one folder sync, which the ad pass after this one makes.
    FileFailure failure;
    return context.notes.empty() && dir.sync_entries(&failure);
  };
  const std::set<std::string> temps = {kCallerTempFile};
  Files before, done;
  {
    TempDir d;
    setup(d);
    before = files_of(d, temps);
    ASSERT_TRUE(pass(d.dir()));
    done = files_of(d, temps);
  }
  ASSERT_NE(before, done);
  crash_at_every_call(setup, pass, [&](const TempDir& d, const CrashPoint& point) {
    expect_old_or_new(files_of(d, temps), before, done, point.succeeded, point);
  });
}

}  // namespace
}  // namespace zobek::test
