// SPDX-License-Identifier: GPL-2.0-or-later
// The summary cron gets: every line of a short run, and of a long one the
// first lines, how many more the log has and the last ones (the counts and
// the end), so that a run of a million lines keeps its memory flat.
#include "utility/common/run_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/fake_platform.h"
#include "tests/harness/recording_log.h"

namespace zobek::test {
namespace {

size_t lines_in(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(RunSummaryTest, ALongRunKeepsTheFirstLinesACountAndTheLastLines) {
  const struct {
    int events;
    size_t lines;  // in the summary
    const char* more;
  } cases[] = {
      {3, 3, nullptr},
      {RunSummary::kKeptLines + 3, RunSummary::kKeptLines + 3, nullptr},
      {RunSummary::kKeptLines + 4, RunSummary::kKeptLines + 4, "... 1 more line in the log"},
      {100000, RunSummary::kKeptLines + 4, "... 99797 more lines in the log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    FakePlatform platform;
    RecordingLog log;
    RunSummary summary(log, platform.clock);
    for (int i = 1; i <= c.events; ++i) summary.event("event " + std::to_string(i));
    const std::string text = summary.text();
    EXPECT_EQ(log.events.size(), static_cast<size_t>(c.events)) << "the log gets every line";
    EXPECT_EQ(lines_in(text), c.lines);
    EXPECT_NE(text.find("zobekutl event 1\n"), std::string::npos);
    EXPECT_NE(text.find("zobekutl event " + std::to_string(c.events) + "\n"), std::string::npos);
    EXPECT_NE(text.find("zobekutl event " + std::to_string(c.events - 2) + "\n"),
              std::string::npos);
    EXPECT_EQ(c.more != nullptr, text.find("more line") != std::string::npos);
    if (c.more != nullptr) {
      EXPECT_NE(text.find(c.more), std::string::npos) << text.substr(0, 80);
    }
  }
}

}  // namespace
}  // namespace zobek::test
