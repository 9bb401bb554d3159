// SPDX-License-Identifier: GPL-2.0-or-later
// The maintenance run under a failing disk: one whole run is counted, then
// repeated with each of its file calls failing in turn (writes both with
// nothing and with half written). Whatever the failure, every data file must
// hold exactly its old bytes or exactly its compacted ones, DELTRK.DAT must be
// whole, the exit status must be 0 only when the run did all its work (and
// otherwise come with the sysop's line), and a clean run afterwards must
// reach the compacted result.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "tests/harness/crash_points.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/recording_log.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/temp_dir.h"
#include "tests/utility/utility_fixture.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

// What a run may leave behind besides the data files: the next run
// creates each of these afresh.
const std::set<std::string> kTempFiles = {"ADPURG.TMP", "MESSPURG.TMP", "NAMEPURG.TMP",
                                          "DELTRK.TMP"};

void lay_out(const TempDir& dir) {
  dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "30"});
  std::vector<std::string> categories;
  for (int n = 1; n <= 20; ++n) categories.push_back(two_digits(n) + " 30,@X0ECATEGORY");
  dir.write_lines("CATEGORY.DAT", categories);
  const std::string today = date_2026(12, 20);
  const std::string old = date_2026(1, 2);
  // Deleted, expired and live ads; one file none of whose ads survive; one
  // file that is left alone (not flagged, nothing expired).
  dir.write("AD01.dat", ad_bytes(old, false, "EXPIRED") + ad_bytes(today, true, "DELETED") +
                            ad_bytes(today, false, "LIVE ONE") +
                            ad_bytes(today, false, "LIVE TWO"));
  dir.write("AD04.dat", ad_bytes(today, true, "GONE") + ad_bytes(old, false, "OLD"));
  dir.write("AD07.dat", ad_bytes(today, false, "KEPT"));
  dir.write("AD09.dat", ad_bytes(today, false, "FRESH") + ad_bytes(today, true, "DROPPED") +
                            ad_bytes(today, false, "STAYS"));
  dir.write("MESS.DAT", message_bytes("BOB", today, true) + message_bytes("ANN", today) +
                            message_bytes("CAROL", old) + message_bytes("DAVE", today, true) +
                            message_bytes("BOB", today, false, "EVE"));
  dir.write("MESSNAME.DAT",
            name_entry("BOB") + name_entry("ANN") + name_entry("CAROL") + name_entry("DAVE", 1));
  DeletionFlags flags;
  flags.bytes.fill(0);
  flags[1] = 1;
  flags[4] = 1;
  flags[9] = 1;
  flags[kMessFlag] = 1;
  flags[kMessNameFlag] = 1;
  dir.write("DELTRK.DAT", flags_bytes(flags));
}

// The lock file is never a data file: the run only locks it.
Files data_files(const TempDir& dir) {
  Files files = dir.snapshot();
  for (const std::string& temp : kTempFiles) files.erase(temp);
  files.erase(kLockFile);
  return files;
}

int run_on(const DoorDir& dir, std::vector<std::string>* told = nullptr) {
  FakePlatform platform;
  platform.clock.start = WallTime{{2026, 12, 21}, 10, 0, 0};
  const int status = run_utility(platform, dir);
  if (told != nullptr) *told = platform.diagnostics;
  return status;
}

// Each flag either as it was or as the clean run left it, and still set
// wherever the file was left with its deleted records.
void expect_flags_sound(const Files& after, const Files& old_files, const Files& new_files) {
  const std::string& flags = after.at("DELTRK.DAT");
  const std::string& was = old_files.at("DELTRK.DAT");
  const std::string& clean = new_files.at("DELTRK.DAT");
  for (int n = 1; n <= static_cast<int>(kDeletionFlagsSize); ++n) {
    const size_t at = static_cast<size_t>(n - 1);
    EXPECT_TRUE(flags[at] == was[at] || flags[at] == clean[at]) << "flag " << n;
    std::string file = n == kMessFlag ? "MESS.DAT" : n <= kCategoryCount ? ad_file_name(n) : "";
    const auto data = after.find(file);
    const auto old_data = old_files.find(file);
    if (!file.empty() && data != after.end() && old_data != old_files.end() &&
        data->second == old_data->second) {
      EXPECT_EQ(flags[at], was[at]) << "flag " << n << " changed while " << file << " was not";
    }
  }
}

// Whatever a failed or cut run left, the next run reaches the compacted
// result. Only the flag of a file the failed run erased may stay set: no
// file, no pass.
void expect_next_run_finishes(const TempDir& dir, const Files& new_files) {
  EXPECT_EQ(run_on(dir.dir()), kUtilityDone);
  Files second = data_files(dir);
  const std::string flags = second["DELTRK.DAT"];
  second.erase("DELTRK.DAT");
  Files expected = new_files;
  const std::string clean_flags = expected["DELTRK.DAT"];
  expected.erase("DELTRK.DAT");
  for (const auto& [name, bytes] : expected) {
    EXPECT_TRUE(second.count(name) && second[name] == bytes) << name << " is not compacted";
  }
  for (const auto& [name, bytes] : second) {
    EXPECT_TRUE(expected.count(name)) << name << " should be gone";
  }
  ASSERT_EQ(flags.size(), kDeletionFlagsSize);
  for (size_t at = 0; at < kDeletionFlagsSize; ++at) {
    if (flags[at] == clean_flags[at]) continue;
    const int n = static_cast<int>(at) + 1;
    EXPECT_TRUE(n <= kCategoryCount && !dir.exists(ad_file_name(n))) << "flag " << n;
  }
}

TEST(UtilityFaultTest, EveryFailedCallLeavesEachFileOldOrCompacted) {
  Files old_files, new_files;
  int64_t total = 0;
  {
    TempDir dir;
    lay_out(dir);
    old_files = data_files(dir);
    FaultyFileSystem fs(posix_file_system());
    ASSERT_EQ(run_on(DoorDir(dir.path(), &fs)), 0);
    total = fs.calls(FsCall::kAny);
    new_files = data_files(dir);
    for (const std::string& temp : kTempFiles) EXPECT_FALSE(dir.exists(temp)) << temp;
  }
  // The fixture really is compacted: every file but AD07 changes, AD04 goes.
  for (const char* name : {"AD01.dat", "AD09.dat", "MESS.DAT", "MESSNAME.DAT", "DELTRK.DAT"}) {
    ASSERT_TRUE(new_files.count(name)) << name;
    EXPECT_NE(old_files.at(name), new_files.at(name)) << name;
  }
  EXPECT_FALSE(new_files.count("AD04.dat"));
  EXPECT_EQ(old_files.at("AD07.dat"), new_files.at("AD07.dat"));
  // A pass that cannot open its file skips it, as it skips a read-only
  // one, and says so (status 5); the names are then rebuilt from the
  // messages as they stand.
  std::string names_of_old_messages;
  {
    TempDir dir;
    lay_out(dir);
    dir.make_read_only("MESS.DAT");
    ASSERT_EQ(run_on(dir.dir()), kUtilityNotice);
    names_of_old_messages = dir.read("MESSNAME.DAT");
  }

  for (const Fault fault : {Fault::kNoSpace, Fault::kShortWrite}) {
    for (int64_t i = 1; i <= total; ++i) {
      TempDir dir;
      lay_out(dir);
      FaultyFileSystem fs(posix_file_system());
      fs.fail_call(FsCall::kAny, i, fault);
      std::vector<std::string> told;
      const int exit_code = run_on(DoorDir(dir.path(), &fs), &told);
      std::string failed_call;
      for (const std::string& line : fs.log()) {
        if (line.find("<- FAILS") != std::string::npos) failed_call = line;
      }
      // Without its lock the run ends at once, changing nothing, and says
      // so in its exit status.
      const bool lock_failed = failed_call.find(kLockFile) != std::string::npos &&
                               (failed_call.find(" create ") != std::string::npos ||
                                failed_call.find(" lock ") != std::string::npos);
      SCOPED_TRACE("call " + failed_call + " of " + std::to_string(total) +
                   (fault == Fault::kShortWrite ? " (short write)" : ""));
      const Files after = data_files(dir);
      if (lock_failed) {
        EXPECT_EQ(exit_code, kUtilityNoLock);
      } else if (exit_code == kUtilityDone) {
        // A failure the run could shrug off (a look it repeated, a close
        // of a file it only read): the work was done all the same.
        EXPECT_EQ(after, new_files) << "status 0 for a run that did not do all its work";
      } else if (exit_code == kUtilityNotice) {
        // The sysop is told what to look at: the folder could not be
        // listed for what crashed runs left (the work was done), or a data
        // file could not be read and was left as it was (the others were
        // compacted; each file is checked below).
        bool named = false, left = false;
        for (const std::string& line : told) {
          named = named || (line.rfind("zobekutl: ", 0) == 0 &&
                            line.find(dir.path()) != std::string::npos);
          left = left || line.find(": not compacted") != std::string::npos;
        }
        if (!left) EXPECT_EQ(after, new_files) << "status 5 for a run that did not do all its work";
        EXPECT_TRUE(named) << "no line names the file";
      } else {
        EXPECT_EQ(exit_code, kUtilityFileError);
        bool named = false;
        for (const std::string& line : told) {
          if (line.rfind("zobekutl: error ", 0) != 0) continue;
          named = named || line.find(dir.path()) != std::string::npos;
          EXPECT_EQ(line.find("reason unknown"), std::string::npos) << line;
          EXPECT_EQ(line.find("no more is known"), std::string::npos) << line;
        }
        EXPECT_TRUE(named) << "no line names the file";
      }

      std::set<std::string> names;
      for (const Files* files : std::vector<const Files*>{&old_files, &new_files, &after}) {
        for (const auto& [name, bytes] : *files) names.insert(name);
      }
      for (const std::string& name : names) {
        const auto at = after.find(name);
        const auto o = old_files.find(name), n = new_files.find(name);
        if (at == after.end()) {
          EXPECT_TRUE(n == new_files.end()) << name << " is gone";
          continue;
        }
        if (name == "DELTRK.DAT") continue;  // flag by flag below
        const bool is_old = o != old_files.end() && o->second == at->second;
        const bool is_new = n != new_files.end() && n->second == at->second;
        const bool is_rebuilt = name == "MESSNAME.DAT" && at->second == names_of_old_messages;
        EXPECT_TRUE(is_old || is_new || is_rebuilt)
            << name << " holds neither (" << at->second.size() << " bytes)";
      }
      ASSERT_EQ(dir.size("DELTRK.DAT"), static_cast<int64_t>(kDeletionFlagsSize));
      expect_flags_sound(after, old_files, new_files);

      // Whatever the failure left, the next run finishes the work.
      expect_next_run_finishes(dir, new_files);
      for (const std::string& temp : kTempFiles) EXPECT_FALSE(dir.exists(temp)) << temp;
    }
  }
}

// A leftover of an interrupted run that cannot be removed stays, and the
// sysop hears of it with the file and the system's reason; each pass makes
// its temp file afresh, so the work is done all the same, and the status
// says there is something to look at.
TEST(UtilityFaultTest, ALeftoverThatCannotBeRemovedIsToldAndTheWorkIsDone) {
  Files new_files;
  {
    TempDir dir;
    lay_out(dir);
    ASSERT_EQ(run_on(dir.dir()), kUtilityDone);
    new_files = data_files(dir);
  }
  const std::string dead_merge_file = deletion_flags_merge_file(999999999);
  for (const std::string& leftover : {std::string("ADPURG.TMP"), std::string("MESSPURG.TMP"),
                                      std::string("NAMEPURG.TMP"), std::string("DELTRK.TMP"),
                                      dead_merge_file}) {
    SCOPED_TRACE(leftover);
    TempDir dir;
    lay_out(dir);
    dir.write(leftover, "left by a crash");
    FaultyFileSystem fs(posix_file_system());
    fs.fail_call_on(leftover, FsCall::kUnlink, 1, Fault::kPlain, EACCES);
    FakePlatform platform;
    platform.clock.start = WallTime{{2026, 12, 21}, 10, 0, 0};
    RecordingLog log;
    EXPECT_EQ(run_utility(platform, DoorDir(dir.path(), &fs), {}, log), kUtilityNotice);
    const std::vector<std::string>& told = platform.diagnostics;
    Files after = data_files(dir);
    if (leftover == dead_merge_file) {
      EXPECT_EQ(after[leftover], "left by a crash");
      after.erase(leftover);
    }
    EXPECT_EQ(after, new_files);
    const std::string note = "zobekutl: a file left by a run that was interrupted could not be "
                             "removed: " + dir.file(leftover) + ": ";
    int notes = 0;
    for (const std::string& line : told) {
      if (line.rfind(note, 0) != 0) continue;
      ++notes;
      EXPECT_NE(line.find("ermission denied"), std::string::npos) << line;
    }
    EXPECT_EQ(notes, 1) << ::testing::PrintToString(told);
    EXPECT_TRUE(log.has(note.substr(std::string("zobekutl: ").size())));
  }
}

// The same run through a power cut at every step: whatever was written but
// not synced is lost. Each file is then its old bytes or its compacted ones;
// a flag is down on disk only where its file was compacted; a run that
// reported success has all of its work on the disk; and the next run
// finishes what the cut one began.
TEST(UtilityCrashTest, APowerCutAtAnyStepLeavesEachFileOldOrCompacted) {
  Files old_files, new_files;
  {
    TempDir dir;
    lay_out(dir);
    old_files = data_files(dir);
    ASSERT_EQ(run_on(dir.dir()), kUtilityDone);
    new_files = data_files(dir);
  }
  const auto run = [](const DoorDir& dir) { return run_on(dir) == kUtilityDone; };
  const auto check = [&](const TempDir& dir, const CrashPoint& point) {
    const Files after = data_files(dir);
    expect_old_or_new(after, old_files, new_files, point.succeeded, point);
    const auto flags = after.find("DELTRK.DAT");
    ASSERT_NE(flags, after.end());
    if (flags->second == new_files.at("DELTRK.DAT")) {
      for (const auto& [name, bytes] : new_files) {
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes)
            << "the flags were cleared before " << name << " was compacted";
      }
    }
    expect_next_run_finishes(dir, new_files);
  };
  crash_at_every_call(lay_out, run, check);
  // The disk may write DELTRK.DAT's new entry before the renames and
  // erasures of the passes: the run's one sync of the folder, before the
  // flags are saved, must have made those durable first.
  {
    SCOPED_TRACE("DELTRK.DAT's entry ahead of the others");
    crash_at_every_call(lay_out, run, check, "DELTRK.DAT");
  }
}

}  // namespace
}  // namespace zobek::test
