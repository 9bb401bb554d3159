// SPDX-License-Identifier: GPL-2.0-or-later
// --report on CALLERS.DAT: the callers the door remembers, their saved
// searches, and how many the next compaction forgets, as text and as JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shared/caller_file.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/recording_log.h"
#include "tests/harness/temp_dir.h"
#include "utility/common/exit_status.h"
#include "utility/run_job.h"

namespace zobek::test {
namespace {

std::string caller_bytes(const std::string& name, const std::string& last_visit, int searches) {
  std::vector<SavedSearch> kept;
  for (int i = 0; i < searches; ++i) kept.push_back(saved_search(0, "K" + std::to_string(i)));
  return caller_entry(name, last_visit, kept);
}

TEST(CallerReportTest, CountsTheCallersTheirSearchesAndThoseForgottenNext) {
  for (const bool with_line_five : {false, true}) {
    TempDir dir;
    FakePlatform platform;
    platform.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0};
    platform.has_console = false;
    std::vector<std::string> cnf = {"ZOBEK", "TEST BOARD", "", "30"};
    if (with_line_five) cnf.push_back("0");
    dir.write_lines("ZOBEK.CNF", cnf);
    dir.write_lines("CATEGORY.DAT", {"01 30,@X0EFOR SALE"});
    dir.write(kCallerFile, caller_bytes("ANN LEE", "20261220", 2) +
                               caller_bytes("OLD TIMER", "20240101", 5) +
                               caller_bytes("BOB RAY", "20261101", 0));
    const auto before = dir.snapshot();
    RecordingLog log;
    UtilityOptions options;
    options.job = UtilityJob::kReport;
    EXPECT_EQ(run_job(platform, dir.dir(), options, log), kUtilityDone) << platform.printed;
    const std::string& text = platform.printed;
    EXPECT_NE(text.find("Callers (CALLERS.DAT): 3 callers, 2 with 7 saved searches\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(with_line_five ? "  kept for ever (line 5 of ZOBEK.CNF is 0)\n"
                                       : "  the next compaction forgets 1 not seen for 365 days\n"),
              std::string::npos)
        << text;

    options.json = true;
    platform.printed.clear();
    EXPECT_EQ(run_job(platform, dir.dir(), options, log), kUtilityDone);
    const nlohmann::json callers = nlohmann::json::parse(platform.printed)["callers"];
    EXPECT_EQ(callers["callers"], 3);
    EXPECT_EQ(callers["with_saved_searches"], 2);
    EXPECT_EQ(callers["saved_searches"], 7);
    EXPECT_EQ(callers["keep_days"], with_line_five ? 0 : 365);
    EXPECT_EQ(callers["forgotten_next_run"], with_line_five ? 0 : 1);
    auto after = dir.snapshot();
    after.erase("ZOBEK.LCK");  // the lock file every job opens
    EXPECT_EQ(after, before) << "the report changes nothing";
  }
}

}  // namespace
}  // namespace zobek::test
