// SPDX-License-Identifier: GPL-2.0-or-later
// What a maintenance run tells the sysop's log, and from cron its summary:
// the start and the end with the time taken, for each file the records
// read, kept and removed and its bytes before and after (or why it was
// left alone), the names rebuild's count, every error, a wait given up.
// Without a terminal the events go to standard output at the end and the
// errors to standard error; the log file gets the same lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/door_lock.h"
#include "shared/file_event_log.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/recording_log.h"
#include "tests/harness/temp_dir.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/exit_status.h"
#include "utility/run_job.h"

namespace zobek::test {
namespace {

class RunLogTest : public ::testing::Test {
 protected:
  RunLogTest() {
    platform.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0, 60};
    platform.has_console = false;
    dir.write_lines("ZOBEK.CNF", {"ZOBEK", "TEST BOARD", "", "30"});
    std::vector<std::string> categories;
    for (int i = 1; i <= 20; ++i) categories.push_back(two_digits(i) + " 30,@X0ECATEGORY");
    categories[2] = "03 0,@X0EKEPT";
    dir.write_lines("CATEGORY.DAT", categories);
    DeletionFlags flags;
    flags[1] = 1;
    flags[3] = 1;
    dir.write("DELTRK.DAT", flags_bytes(flags));
  }

  int run(int64_t wait_seconds = kDefaultWaitSeconds) {
    UtilityOptions options;
    options.wait_seconds = wait_seconds;
    return run_job(platform, dir.dir(), options, log);
  }

  TempDir dir;
  FakePlatform platform;
  RecordingLog log;
};

TEST_F(RunLogTest, EachFileTellsWhatItHeldAndWhatItHoldsNow) {
  // Flagged, one of three deleted, the file cut by a crash.
  dir.write("AD01.dat", ad_bytes(date_2026(12, 1)) + ad_bytes(date_2026(12, 2), true) +
                            ad_bytes(date_2026(12, 3)) + "torn");
  // Neither flagged nor expired at its start.
  dir.write("AD02.dat", ad_bytes(date_2026(12, 20)) + ad_bytes(date_2026(1, 1)));
  dir.write("AD03.dat", ad_bytes(date_2026(1, 1), true));  // day limit 0
  dir.write("AD05.dat", "");
  // Every ad expired: the file goes.
  dir.write("AD06.dat", ad_bytes(date_2026(1, 1)));
  DeletionFlags flags;
  flags[6] = 1;
  flags[kMessFlag] = 1;
  dir.write("DELTRK.DAT", flags_bytes(flags));
  dir.write("MESS.DAT", message_bytes("ANN", date_2026(12, 20)) +
                            message_bytes("BOB", date_2026(12, 20), true) +
                            message_bytes("ANN", date_2026(12, 19)));

  EXPECT_EQ(run(), kUtilityDone);
  const std::vector<std::string> expected = {
      "run started: compaction (--wait 180)",
      "MESS.DAT compacted: 3 records read, 2 kept, 1 removed; 1527 bytes before, 1018 after",
      "MESSNAME.DAT rebuilt: 1 name from 2 messages; no file before, 42 bytes after",
      "AD01.dat left as it is: 3 records, 1414 bytes; no deletion flag and the first record is "
      "within the age limit of 30 days",
      "AD02.dat left as it is: 2 records, 940 bytes; no deletion flag and the first record is "
      "within the age limit of 30 days",
      "AD05.dat left as it is: no records",
      "AD06.dat compacted: 1 record read, 0 kept, 1 removed; 470 bytes before, the file erased",
      "run ended with status 0 after 0.0 s",
  };
  EXPECT_EQ(log.events, expected);

  // Cron's mail: the summary on standard output, nothing on standard error.
  EXPECT_TRUE(platform.diagnostics.empty());
  std::string summary;
  for (const std::string& event : expected)
    summary += "2026-12-21T03:00:00+01:00 zobekutl " + event + "\n";
  EXPECT_EQ(platform.printed, summary);
}

TEST_F(RunLogTest, AFlaggedFileWithATornTailSaysWhatWasDropped) {
  dir.write("AD01.dat", ad_bytes(date_2026(12, 1)) + ad_bytes(date_2026(12, 2), true) + "torn");
  // Cut, and the status says there is something to look at.
  EXPECT_EQ(run(), kUtilityNotice);
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[1],
            "AD01.dat compacted: 2 records read, 1 kept, 1 removed; 944 bytes before, 470 after; "
            "a torn tail of 4 bytes dropped");
  EXPECT_EQ(log.events[2], "run ended with status 5 after 0.0 s");
}

TEST_F(RunLogTest, ErrorsGoToTheLogAndToStandardError) {
  dir.remove("CATEGORY.DAT");
  EXPECT_EQ(run(), kUtilityFileError);
  const std::string detail = dir.file("CATEGORY.DAT") + ": open: No such file or directory";
  const std::string error =
      "error 3: CATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE! (" + detail + ")";
  EXPECT_EQ(log.events, (std::vector<std::string>{"run started: compaction (--wait 180)", error,
                                                  "run ended with status 4 after 0.0 s"}));
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{"CATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE!",
                                      "zobekutl: error 3: " + detail}));
  EXPECT_NE(platform.printed.find(error), std::string::npos);
}

TEST_F(RunLogTest, ALogThatCannotBeWrittenSaysSoOnceAndTheRunGoesOn) {
  dir.write("AD01.dat", ad_bytes(date_2026(12, 1), true) + ad_bytes(date_2026(12, 2)));
  const std::string path = dir.file("no-such-folder/ZOBEK.LOG");
  FileEventLog file_log(platform, posix_file_system(), path, "zobekutl");
  EXPECT_EQ(run_job(platform, dir.dir(), UtilityOptions{}, file_log), kUtilityDone);
  EXPECT_EQ(dir.read("AD01.dat"), ad_bytes(date_2026(12, 2)));
  EXPECT_EQ(platform.diagnostics,
            std::vector<std::string>{"zobekutl: the log " + path +
                                     " cannot be written (No such file or directory); the work "
                                     "goes on without it"});
  // The summary does not depend on the log.
  EXPECT_NE(platform.printed.find("AD01.dat compacted"), std::string::npos);
}

TEST_F(RunLogTest, AWaitGivenUpIsLoggedAndTheLogFileHasTheLines) {
  Gate holding;
  const int door = start_child([&] { return hold_session(dir, LockMode::kShared, holding); });
  ASSERT_TRUE(holding.wait_for(1));
  FileEventLog file_log(platform, posix_file_system(), dir.file("ZOBEK.LOG"), "zobekutl");
  UtilityOptions options;
  options.wait_seconds = 5;
  EXPECT_EQ(run_job(platform, dir.dir(), options, file_log), kUtilityBusy);
  holding.open();
  EXPECT_EQ(wait_child(door), 0);

  EXPECT_EQ(dir.read("ZOBEK.LOG"),
            "2026-12-21T03:00:00+01:00 zobekutl run started: compaction (--wait 5)\n"
            "2026-12-21T03:00:05+01:00 zobekutl gave up waiting for the door after 5 s (--wait): "
            "nothing was changed\n"
            "2026-12-21T03:00:05+01:00 zobekutl run ended with status 1 after 5.0 s\n");
  EXPECT_EQ(platform.printed, dir.read("ZOBEK.LOG"));
}

}  // namespace
}  // namespace zobek::test
