// SPDX-License-Identifier: GPL-2.0-or-later
// zobekutl --report on a door directory whose counts are known: deleted and
// expired ads by category, a file that the next run would leave alone
// although it holds expired ads, a torn tail, a names index with a stale
// and a missing name. The text and the JSON tell the same figures, the
// JSON parses back, and no file changes; a directory held by a compaction
// or an input file the next run would stop on gives its status.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shared/door_lock.h"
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

using nlohmann::json;

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    platform.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0};
    platform.has_console = false;
    dir.write_lines("ZOBEK.CNF", {"ZOBEK", "TEST BOARD", "", "30"});
    std::vector<std::string> categories;
    for (int i = 1; i <= 20; ++i) {
      const int days = i == 4 ? 0 : 30;
      categories.push_back(two_digits(i) + " " + std::to_string(days) + ",@X0ECATEGORY " +
                           std::to_string(i));
    }
    categories[0] = "01 30,@X0EFOR SALE";
    dir.write_lines("CATEGORY.DAT", categories);
    DeletionFlags flags;
    flags[1] = 1;
    flags[kMessFlag] = 1;
    dir.write("DELTRK.DAT", flags_bytes(flags));
    // Flagged: the expired first ad, a deleted one, two live ones.
    dir.write("AD01.dat", ad_bytes(date_2026(10, 1)) + ad_bytes(date_2026(12, 1), true) +
                              ad_bytes(date_2026(12, 20)) + ad_bytes(date_2026(12, 5)));
    // Not flagged, its first ad fresh: its expired and deleted ads stay.
    dir.write("AD02.dat", ad_bytes(date_2026(12, 20)) + ad_bytes(date_2026(9, 1)) +
                              ad_bytes(date_2026(12, 2), true));
    // Cut by a crash during an append.
    dir.write("AD03.dat", ad_bytes(date_2026(12, 21)) + std::string(17, 'x'));
    // Day limit 0: never compacted.
    dir.write("AD04.dat", ad_bytes(date_2026(1, 1), true));
    // Flagged: ANN's is read; JOHN has a fresh and an expired one, BOB one.
    dir.write("MESS.DAT", message_bytes("JOHN DOE", date_2026(12, 19), false) +
                              message_bytes("ANN SMITH", date_2026(12, 18), true) +
                              message_bytes("JOHN DOE", date_2026(11, 1), false) +
                              message_bytes("BOB", date_2026(12, 20), false));
    // CARL is listed without mail, BOB's entry was cleared.
    dir.write("MESSNAME.DAT", name_entry("JOHN DOE") + name_entry("CARL") + name_entry("BOB", 1));
  }

  int report(bool json_output) {
    UtilityOptions options;
    options.job = UtilityJob::kReport;
    options.json = json_output;
    return run_job(platform, dir.dir(), options, log);
  }

  bool printed(const std::string& text) const {
    return platform.printed.find(text) != std::string::npos;
  }

  TempDir dir;
  FakePlatform platform;
  RecordingLog log;
};

TEST_F(ReportTest, TextTellsTheCountsAndWhatTheNextRunRemoves) {
  const auto before = dir.snapshot();
  // The torn record of AD03.dat and AD02.dat's deleted ad without its
  // flag are findings to look at: status 5.
  EXPECT_EQ(report(false), kUtilityNotice) << platform.printed;

  for (const std::string& row : std::vector<std::string>{
           "01 FOR SALE              30      3       1       1  2026-10-01 2026-12-20\n",
           "02 CATEGORY 2            30      2       1       1  2026-09-01 2026-12-20\n",
           "03 CATEGORY 3            30      1       0       0  2026-12-21 2026-12-21\n",
           "04 CATEGORY 4             0      0       1       0\n",
           "05 CATEGORY 5            30   no file\n",
           "Messages (MESS.DAT, 2036 bytes): 4 in all, 1 read, 3 live\n",
           "  1 of the live ones expired (age limit 30 days)\n",
           "  JOHN DOE: 2\n  BOB: 1\n",
           "Names index (MESSNAME.DAT, 126 bytes): 3 entries, 2 live\n",
           "  lists CARL, who has no live mail\n",
           "  misses BOB, who has live mail (not shown at sign-on)\n",
           "Deletion flags (DELTRK.DAT): raised for\n  AD01.dat, MESS.DAT\n",
           "  MESS.DAT: compacted, removing 1 read and 1 expired messages (2036 bytes now)\n",
           "  AD01.dat: compacted, removing 1 deleted and 1 expired ads (1880 bytes now)\n",
           "  AD02.dat: left as it is (no deletion flag and the first ad within 30 days)\n",
           "  AD04.dat: never compacted (day limit 0)\n",
           "Problems\n  " + dir.file("AD02.dat") + ": 1 deleted ad",
           "  " + dir.file("AD03.dat") + ": ends in a torn record of 17 bytes,",
       }) {
    EXPECT_TRUE(printed(row)) << row << "\nin\n" << platform.printed;
  }
  const std::string torn = dir.file("AD03.dat") +
                           ": ends in a torn record of 17 bytes, left by a crash: never read, and "
                           "cut when the file is next compacted";
  for (size_t at = 0, end; (end = platform.printed.find('\n', at)) != std::string::npos;
       at = end + 1) {
    EXPECT_LE(end - at, 80u) << platform.printed.substr(at, end - at);
  }
  // AD02.dat's deleted ad, whose flag is down, stays: a finding too.
  const std::string flag_down =
      dir.file("AD02.dat") + ": 1 deleted ad but its deletion flag is down: the next run leaves it";
  EXPECT_EQ(platform.diagnostics,
            (std::vector<std::string>{"zobekutl: " + flag_down, "zobekutl: " + torn}));
  EXPECT_EQ(log.events.size(), 4u);  // started, the findings, ended

  // Only the lock file, empty, is new.
  auto after = dir.snapshot();
  EXPECT_EQ(after["ZOBEK.LCK"], "");
  after.erase("ZOBEK.LCK");
  EXPECT_EQ(after, before);
}

TEST_F(ReportTest, JsonParsesBackWithTheSameFigures) {
  const auto before = dir.snapshot();
  EXPECT_EQ(report(true), kUtilityNotice);
  const json r = json::parse(platform.printed);

  EXPECT_EQ(r["date"], "2026-12-21");
  // Every finding of the text, the torn record included.
  ASSERT_EQ(r["problems"].size(), 2u);
  EXPECT_EQ(r["problems"][0].get<std::string>().rfind(dir.file("AD02.dat") + ": 1 deleted ad", 0),
            0u);
  EXPECT_EQ(r["problems"][1].get<std::string>().rfind(dir.file("AD03.dat") + ": ends in a torn", 0),
            0u);
  EXPECT_EQ(r["door_in_use"], false);
  EXPECT_TRUE(r["next_run_stops"].is_null());
  EXPECT_EQ(r["deletion_flags"]["raised"], json::parse("[1, 21]"));
  ASSERT_EQ(r["categories"].size(), 20u);
  const json& ads1 = r["categories"][0];
  EXPECT_EQ(ads1["name"], "FOR SALE");
  EXPECT_EQ(ads1["file"], "AD01.dat");
  EXPECT_EQ(ads1["live"], 3);
  EXPECT_EQ(ads1["deleted"], 1);
  EXPECT_EQ(ads1["expired"], 1);
  EXPECT_EQ(ads1["oldest_live"], "2026-10-01");
  EXPECT_EQ(ads1["newest_live"], "2026-12-20");
  EXPECT_EQ(ads1["compacted_next_run"], true);
  EXPECT_EQ(ads1["removed_next_run"], 2);
  EXPECT_EQ(ads1["removed_for_age_next_run"], 1);
  EXPECT_EQ(ads1["bytes"], 4 * 470);
  const json& ads2 = r["categories"][1];
  EXPECT_EQ(ads2["expired"], 1);
  EXPECT_EQ(ads2["compacted_next_run"], false);
  EXPECT_EQ(ads2["removed_next_run"], 0);
  EXPECT_EQ(ads2["removed_for_age_next_run"], 0);
  EXPECT_EQ(r["categories"][2]["torn_tail_bytes"], 17);
  EXPECT_EQ(r["categories"][3]["day_limit"], 0);
  EXPECT_EQ(r["categories"][3]["compacted_next_run"], false);
  EXPECT_EQ(r["categories"][4]["exists"], false);
  EXPECT_TRUE(r["categories"][4]["oldest_live"].is_null());

  const json& m = r["messages"];
  EXPECT_EQ(m["total"], 4);
  EXPECT_EQ(m["read"], 1);
  EXPECT_EQ(m["live"], 3);
  EXPECT_EQ(m["expired"], 1);
  EXPECT_EQ(m["expiry_days"], 30);
  EXPECT_EQ(m["removed_next_run"], 2);
  EXPECT_EQ(m["removed_for_age_next_run"], 1);
  EXPECT_EQ(m["recipients"], json::parse(R"([{"name": "JOHN DOE", "live": 2},
                                              {"name": "BOB", "live": 1}])"));
  EXPECT_EQ(r["names_index"]["entries"], 3);
  EXPECT_EQ(r["names_index"]["live_entries"], 2);
  EXPECT_EQ(r["names_index"]["stale"], json::parse(R"(["CARL"])"));
  EXPECT_EQ(r["names_index"]["missing"], json::parse(R"(["BOB"])"));

  auto after = dir.snapshot();
  after.erase("ZOBEK.LCK");
  EXPECT_EQ(after, before);
}

// The door finds a caller's entry in any letter case: an entry in another
// case is neither stale nor missing.
TEST_F(ReportTest, AnEntryInAnotherLetterCaseListsItsCaller) {
  dir.write("MESS.DAT", message_bytes("John Doe", date_2026(12, 19), false) +
                            message_bytes("BOB", date_2026(12, 20), false));
  dir.write("MESSNAME.DAT", name_entry("JOHN DOE") + name_entry("Carl"));
  ASSERT_EQ(report(true), kUtilityNotice);  // AD03.dat's torn tail
  const json r = json::parse(platform.printed);
  EXPECT_EQ(r["names_index"]["stale"], json::parse(R"(["Carl"])"));
  EXPECT_EQ(r["names_index"]["missing"], json::parse(R"(["BOB"])"));
}

TEST_F(ReportTest, AnInputFileTheNextRunWouldStopOnGivesStatusFour) {
  dir.remove("ZOBEK.CNF");
  EXPECT_EQ(report(true), kUtilityFileError);
  const json r = json::parse(platform.printed);
  const std::string stops = "ZOBEK.CNF cannot be read: the next run stops with error 1";
  EXPECT_EQ(r["next_run_stops"], stops);
  EXPECT_TRUE(r["messages"]["expiry_days"].is_null());
  EXPECT_EQ(r["categories"][0]["compacted_next_run"], false);
  EXPECT_EQ(r["messages"]["removed_next_run"], 0);
  EXPECT_EQ(platform.diagnostics.back(), "zobekutl: " + stops);
  EXPECT_EQ(log.events[3], "report: " + stops);
}

// The next run takes a damaged DELTRK.DAT as missing and goes on with every
// flag raised; the report says so instead of a stop.
TEST_F(ReportTest, ADamagedFlagsFileIsTakenAsTheNextRunTakesIt) {
  const struct {
    const char* name;
    std::string bytes;
    std::string damage;
  } cases[] = {
      {"cut short", "10", "2 bytes"},
      {"too long", std::string(23, '\0'), "23 bytes"},
      {"not a flag", std::string(4, '\0') + '7' + std::string(17, '\0'), "flag 5 is 55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform.printed.clear();
    dir.write("DELTRK.DAT", c.bytes);
    // A repair the run makes and tells of, as its own status 5.
    EXPECT_EQ(report(true), kUtilityNotice);
    const json r = json::parse(platform.printed);
    EXPECT_TRUE(r["next_run_stops"].is_null());
    EXPECT_EQ(r["deletion_flags"]["file_exists"], true);
    EXPECT_EQ(r["deletion_flags"]["raised"].size(), kDeletionFlagsSize);
    ASSERT_EQ(r["problems"].size(), 2u);  // the damage, and AD03.dat's torn record
    const std::string problem = r["problems"][0];
    EXPECT_NE(problem.find("DELTRK.DAT"), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.damage), std::string::npos) << problem;
    EXPECT_NE(problem.find("taken as missing, every flag raised"), std::string::npos) << problem;
    EXPECT_EQ(dir.read("DELTRK.DAT"), c.bytes);
  }
}

TEST_F(ReportTest, DoorSessionsAreSeenAndACompactionKeepsTheReportOut) {
  for (const LockMode mode : {LockMode::kShared, LockMode::kExclusive}) {
    platform.printed.clear();
    platform.diagnostics.clear();
    Gate holding;
    const int other = start_child([&] { return hold_session(dir, mode, holding); });
    ASSERT_TRUE(holding.wait_for(1));
    if (mode == LockMode::kShared) {
      // A door session: the report runs beside it and says so.
      EXPECT_EQ(report(false), kUtilityNotice);
      EXPECT_TRUE(printed("a door session is in progress now")) << platform.printed;
    } else {
      EXPECT_EQ(report(false), kUtilityBusy);
      EXPECT_EQ(platform.printed, "");
      ASSERT_EQ(platform.diagnostics.size(), 1u);
      EXPECT_NE(platform.diagnostics[0].find("compacting"), std::string::npos);
    }
    holding.open();
    EXPECT_EQ(wait_child(other), 0);
  }
}

// A door storing into AD01.dat holds its byte for a moment: the report waits
// for it as a door would, and a node that never lets go is named.
TEST_F(ReportTest, AFileADoorIsStoringIsWaitedForUpToTheLocksBound) {
  for (const bool released : {true, false}) {
    platform.printed.clear();
    platform.diagnostics.clear();
    Gate holding;
    const int node = start_child([&] { return hold_file_lock(dir, "AD01.dat", holding); });
    ASSERT_TRUE(holding.wait_for(1));
    int polls = 0;
    platform.clock.on_sleep = [&](int64_t ms) {
      if (released && ms == kFileLockPollMs && ++polls == 3) {
        holding.open();
        wait_child(node);
      }
    };
    if (released) {
      EXPECT_EQ(report(false), kUtilityNotice);
      EXPECT_TRUE(printed("01 FOR SALE              30      3       1       1"))
          << platform.printed;
      EXPECT_EQ(platform.diagnostics.size(), 2u);  // AD02.dat's flag, AD03.dat's torn record
    } else {
      EXPECT_EQ(report(false), kUtilityFileError);
      EXPECT_EQ(platform.diagnostics.at(0),
                "zobekutl: " + dir.file("AD01.dat") + ": lock: not granted in 30 s (byte 1 of " +
                    dir.file(kLockFile) + " is held by process " + std::to_string(node) + ")");
      holding.open();
      EXPECT_EQ(wait_child(node), 0);
    }
    platform.clock.on_sleep = nullptr;
  }
}

}  // namespace
}  // namespace zobek::test
