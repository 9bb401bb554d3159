// ZOBEKUTL's command line: the bounded wait for callers to leave the door,
// and the help.
#include "utility/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

TEST(CommandLineTest, CommandLines) {
  const struct {
    std::vector<std::string> args;
    CommandLine result;
    int64_t wait_seconds;
  } cases[] = {
      {{}, CommandLine::kRun, kDefaultWaitSeconds},
      {{"--wait", "30"}, CommandLine::kRun, 30},
      {{"--wait=0"}, CommandLine::kRun, 0},
      {{"--wait", "86400"}, CommandLine::kRun, 86400},
      {{"--wait", "86401"}, CommandLine::kBad, kDefaultWaitSeconds},
      {{"--wait", "-5"}, CommandLine::kBad, kDefaultWaitSeconds},
      {{"--wait", "1e3"}, CommandLine::kBad, kDefaultWaitSeconds},
      {{"--wait", ""}, CommandLine::kBad, kDefaultWaitSeconds},
      {{"--wait"}, CommandLine::kBad, kDefaultWaitSeconds},
      {{"now"}, CommandLine::kBad, kDefaultWaitSeconds},
      {{"--wait", "5", "--help"}, CommandLine::kHelp, kDefaultWaitSeconds},
      {{"-h"}, CommandLine::kHelp, kDefaultWaitSeconds},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " [" + arg + "]";
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(c.args, &options, &error), c.result) << line;
    EXPECT_EQ(options.wait_seconds, c.wait_seconds) << line;
    EXPECT_EQ(error.empty(), c.result != CommandLine::kBad) << line;
  }
  EXPECT_NE(utility_usage().find("--wait SECONDS"), std::string::npos);
}

TEST(CommandLineTest, TheHelpListsEveryExitStatus) {
  const std::string usage = utility_usage();
  for (const int status : {kUtilityDone, kUtilityBusy, kUtilityBadUsage, kUtilityNoLock,
                           kUtilityBadInput, kUtilityPassFailed, kUtilityNotice}) {
    EXPECT_NE(usage.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace zobek::test
