// SPDX-License-Identifier: GPL-2.0-or-later
// The report foretells the compaction: over a table of boards,
// `--report --json` runs, then the compaction, and for every ad file and
// MESS.DAT the report said exactly what the run did: whether it worked
// through the file and how many records it removed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/harness/fake_platform.h"
#include "tests/harness/recording_log.h"
#include "tests/harness/temp_dir.h"
#include "tests/utility/utility_fixture.h"
#include "utility/compact/run_utility.h"
#include "utility/run_job.h"

namespace zobek::test {
namespace {

struct Board {
  const char* what;
  std::function<void(const TempDir&)> lay_out;
};

// Line 1 of CATEGORY.DAT with the day text given; the others 30 days.
void categories(const TempDir& dir, const std::string& days_text) {
  std::vector<std::string> lines(20, "00 30,@X0EOTHER");
  lines[0] = "01 " + days_text + ",@X0EFOR SALE";
  dir.write_lines("CATEGORY.DAT", lines);
}

void flags(const TempDir& dir, std::vector<int> raised) {
  DeletionFlags f;
  f.bytes.fill(0);
  for (int n : raised) f[n] = 1;
  dir.write("DELTRK.DAT", flags_bytes(f));
}

const std::string kOld = date_2026(9, 1);     // past 30 days on 2026-12-21
const std::string kFresh = date_2026(12, 20);
const std::string kFuture = "20270105";

const Board kBoards[] = {
    {"flagged, with deleted and expired ads",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {1});
       d.write("AD01.dat", ad_bytes(kFresh) + ad_bytes(kOld) + ad_bytes(kFresh, true));
     }},
    {"not flagged, the first ad fresh, later ones deleted and expired",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("AD01.dat", ad_bytes(kFresh) + ad_bytes(kOld) + ad_bytes(kFresh, true));
     }},
    {"not flagged, the first ad expired",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("AD01.dat", ad_bytes(kOld) + ad_bytes(kFresh) + ad_bytes(kOld, true));
     }},
    {"not flagged, the first ad deleted and expired",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("AD01.dat", ad_bytes(kOld, true) + ad_bytes(kFresh));
     }},
    {"a first ad dated in the future",
     [](const TempDir& d) {
       categories(d, "1");
       flags(d, {});
       d.write("AD01.dat", ad_bytes(kFuture) + ad_bytes(kOld));
     }},
    {"day limit 0, flagged",
     [](const TempDir& d) {
       categories(d, "0");
       flags(d, {1});
       d.write("AD01.dat", ad_bytes(kOld) + ad_bytes(kFresh, true));
     }},
    {"a suspect day limit, flagged",
     [](const TempDir& d) {
       categories(d, "3O");
       flags(d, {1});
       d.write("AD01.dat", ad_bytes(kOld) + ad_bytes(kFresh, true) + ad_bytes(kFresh));
     }},
    {"a suspect day limit, not flagged",
     [](const TempDir& d) {
       categories(d, "abc");
       flags(d, {});
       d.write("AD01.dat", ad_bytes(kOld) + ad_bytes(kFresh, true));
     }},
    {"only a torn record, not flagged",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("AD01.dat", std::string(8, 'x'));
     }},
    {"a torn tail, not flagged",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("AD01.dat", ad_bytes(kFresh) + std::string(100, 'x'));
     }},
    {"a torn tail, flagged",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {1});
       d.write("AD01.dat", ad_bytes(kFresh) + ad_bytes(kOld) + std::string(100, 'x'));
     }},
    {"an empty file, flagged",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {1});
       d.write("AD01.dat", "");
     }},
    {"a read-only file, flagged",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {1});
       d.write("AD01.dat", ad_bytes(kFresh, true) + ad_bytes(kOld));
       d.make_read_only("AD01.dat");
     }},
    {"every ad of the file going",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {1});
       d.write("AD01.dat", ad_bytes(kOld) + ad_bytes(kFresh, true));
     }},
    {"messages flagged, with read and expired ones",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {kMessFlag});
       d.write("MESS.DAT", message_bytes("BOB", kFresh) + message_bytes("ANN", kFresh, true) +
                               message_bytes("BOB", kOld));
     }},
    {"messages not flagged, the first expired",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("MESS.DAT", message_bytes("BOB", kOld) + message_bytes("ANN", kFresh, true));
     }},
    {"messages not flagged, the first fresh",
     [](const TempDir& d) {
       categories(d, "30");
       flags(d, {});
       d.write("MESS.DAT", message_bytes("BOB", kFresh) + message_bytes("ANN", kOld));
     }},
};

int64_t records_in(const TempDir& dir, const char* name, size_t size) {
  return dir.exists(name) ? dir.size(name) / static_cast<int64_t>(size) : 0;
}

TEST(ReportAgreesTest, TheReportSaysWhatTheCompactionDoes) {
  for (const Board& board : kBoards) {
    SCOPED_TRACE(board.what);
    TempDir dir;
    dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "30"});
    board.lay_out(dir);
    FakePlatform reporter;
    reporter.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0};
    reporter.has_console = false;
    UtilityOptions options;
    options.job = UtilityJob::kReport;
    options.json = true;
    RecordingLog log;
    run_job(reporter, dir.dir(), options, log);
    const nlohmann::json report = nlohmann::json::parse(reporter.printed);
    const auto before = dir.snapshot();
    const std::string flags_before = before.at("DELTRK.DAT");

    FakePlatform platform;
    platform.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0};
    run_utility(platform, dir.dir());
    auto after = dir.snapshot();
    const std::string flags_after = after.at("DELTRK.DAT");

    auto worked_through = [&](const std::string& file, int flag) {
      const bool changed = before.count(file) != after.count(file) ||
                           (before.count(file) != 0 && before.at(file) != after.at(file));
      const bool cleared = flags_before[static_cast<size_t>(flag - 1)] == 1 &&
                           flags_after[static_cast<size_t>(flag - 1)] == 0;
      return changed || cleared;
    };
    const nlohmann::json& c = report["categories"][0];
    EXPECT_EQ(c["compacted_next_run"].get<bool>(), worked_through("AD01.dat", 1));
    EXPECT_EQ(c["removed_next_run"].get<int64_t>(),
              c["live"].get<int64_t>() + c["deleted"].get<int64_t>() -
                  records_in(dir, "AD01.dat", kAdRecordSize));
    const nlohmann::json& m = report["messages"];
    EXPECT_EQ(m["compacted_next_run"].get<bool>(), worked_through("MESS.DAT", kMessFlag));
    EXPECT_EQ(m["removed_next_run"].get<int64_t>(),
              m["total"].get<int64_t>() - records_in(dir, "MESS.DAT", kMessageRecordSize));
  }
}

}  // namespace
}  // namespace zobek::test
