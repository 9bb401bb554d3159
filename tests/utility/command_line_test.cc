// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKUTL's command line: the bounded wait for callers to leave the door,
// and the help.
#include "utility/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/version.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

// The arguments, each in brackets, for the failure messages.
std::string args_shown(const std::vector<std::string>& args) {
  std::string line;
  // The brackets make an empty argument visible: {"--log", ""} is shown as " [--log] []", which
  // differs from a missing value.
  for (const std::string& arg : args) line += " [" + arg + "]";
  return line;
}

// An empty or missing log name is refused. --json needs --report, but may stand before it, so the
// pair can be judged only once all arguments are read.
TEST(CommandLineTest, TheLogAndTheReport) {
  const struct {
    std::vector<std::string> args;
    CommandLine result;
    UtilityJob job;
    bool json;
    const char* log_file;
  } cases[] = {
      {{}, CommandLine::kRun, UtilityJob::kCompact, false, "ZOBEK.LOG"},
      {{"--log", "/var/log/zobek.log"},
       CommandLine::kRun,
       UtilityJob::kCompact,
       false,
       "/var/log/zobek.log"},
      {{"--log=none", "--wait", "5"}, CommandLine::kRun, UtilityJob::kCompact, false, "none"},
      {{"--log", ""}, CommandLine::kBad, UtilityJob::kCompact, false, "ZOBEK.LOG"},
      {{"--log"}, CommandLine::kBad, UtilityJob::kCompact, false, "ZOBEK.LOG"},
      {{"--report"}, CommandLine::kRun, UtilityJob::kReport, false, "ZOBEK.LOG"},
      {{"--json", "--report"}, CommandLine::kRun, UtilityJob::kReport, true, "ZOBEK.LOG"},
      {{"--json"}, CommandLine::kBad, UtilityJob::kCompact, false, "ZOBEK.LOG"},
      {{"--report", "--log", "none"}, CommandLine::kRun, UtilityJob::kReport, false, "none"},
  };
  for (const auto& c : cases) {
    const std::string line = args_shown(c.args);
    // Fresh options for each case, so that a refused line is compared with the defaults and not
    // with what the case before it set.
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(c.args, &options, &error), c.result) << line;
    EXPECT_EQ(options.job, c.job) << line;
    EXPECT_EQ(options.json, c.json) << line;
    EXPECT_EQ(options.log_file, c.log_file) << line;
    // Error text and kBad go together: a refused line must explain itself, and an accepted one
    // must leave error empty.
    EXPECT_EQ(error.empty(), c.result != CommandLine::kBad) << line << ": " << error;
  }
  const std::string help = utility_usage();
  for (const char* option : {"--wait SECONDS", "--log FILE", "--report", "--json", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
  }
}

// The wait may be 0 to 86400 seconds, both ends included. "1e3" is refused as a whole rather than
// read as 1 or 1000.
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
    const std::string line = args_shown(c.args);
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(c.args, &options, &error), c.result) << line;
    // A line that does not run leaves the default wait. That holds for help too: "--wait 5 --help"
    // is valid, yet the 5 does not reach the options.
    EXPECT_EQ(options.wait_seconds, c.wait_seconds) << line;
    EXPECT_EQ(error.empty(), c.result != CommandLine::kBad) << line;
  }
  EXPECT_NE(utility_usage().find("--wait SECONDS"), std::string::npos);
}

TEST(CommandLineTest, TheHelpListsEveryExitStatus) {
  const std::string usage = utility_usage();
  // This list is kept by hand; a new exit status has to be added here to be checked.
  for (const int status : {kUtilityDone, kUtilityBusy, kUtilityBadUsage, kUtilityNoLock,
                           kUtilityFileError, kUtilityNotice}) {
    // The line break and the spaces on both sides tie the match to the status table, so a digit
    // elsewhere in the help, such as the 8 in 86400, cannot satisfy it.
    EXPECT_NE(usage.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
  }
}

// The help is read on the sysop's 80-column terminal: no line runs past it,
// and no option's text is cluttered with the library's type and range notes.
TEST(CommandLineTest, TheHelpFitsEightyColumns) {
  const std::string help = utility_usage();
  size_t start = 0;
  while (start < help.size()) {
    const size_t end = help.find('\n', start);
    // On a last line without a line break, end is npos and the length is huge; substr cuts it at
    // the end of the text.
    const std::string line = help.substr(start, end - start);
    // 79 leaves the last of the 80 columns free.
    EXPECT_LE(line.size(), 79u) << line;
    // Stepping past the line break moves start on even for an empty line, so the loop ends.
    start = end == std::string::npos ? help.size() : end + 1;
  }
  EXPECT_EQ(help.find("Needs:"), std::string::npos);
  EXPECT_EQ(help.find("INT in"), std::string::npos);
  // At least two spaces must follow the value's name, which keeps the option apart from its
  // description.
  EXPECT_NE(help.find("  --wait SECONDS  "), std::string::npos);
}

TEST(CommandLineTest, WebExport) {
  const struct {
    std::vector<std::string> args;
    CommandLine result;
    UtilityJob job;
    bool seller, phone;
    std::string url;
  } cases[] = {
      {{"--web", "/srv/www/ads"}, CommandLine::kRun, UtilityJob::kWeb, false, false, ""},
      {{"--web=site", "--show-seller"}, CommandLine::kRun, UtilityJob::kWeb, true, false, ""},
      {{"--web", "site", "--show-phone", "--board-url", "telnet://bbs.example.org"},
       CommandLine::kRun,
       UtilityJob::kWeb,
       false,
       true,
       "telnet://bbs.example.org"},
      {{"--web", ""}, CommandLine::kBad, UtilityJob::kCompact, false, false, ""},
      {{"--web"}, CommandLine::kBad, UtilityJob::kCompact, false, false, ""},
      {{"--show-seller"}, CommandLine::kBad, UtilityJob::kCompact, false, false, ""},
      {{"--board-url", "telnet://x"}, CommandLine::kBad, UtilityJob::kCompact, false, false, ""},
      {{"--web", "site", "--board-url", "javascript:alert(1)"},
       CommandLine::kBad,
       UtilityJob::kCompact,
       false,
       false,
       ""},
      {{"--web", "site", "--board-url", "telnet://a\"b"},
       CommandLine::kBad,
       UtilityJob::kCompact,
       false,
       false,
       ""},
  };
  for (const auto& c : cases) {
    const std::string line = args_shown(c.args);
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(c.args, &options, &error), c.result) << line << " " << error;
    EXPECT_EQ(options.job, c.job) << line;
    EXPECT_EQ(options.show_seller, c.seller) << line;
    EXPECT_EQ(options.show_phone, c.phone) << line;
    EXPECT_EQ(options.board_url, c.url) << line;
  }
  const std::string help = utility_usage();
  for (const char* option : {"--web DIR", "--show-seller", "--show-phone", "--board-url URL",
                             "--board-web-url URL", "--base-url URL", "--lang TAG"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.find("  4  a file could not be read or written"), std::string::npos);
}

TEST(CommandLineTest, TheSitesAddressesAndLanguage) {
  const struct {
    std::vector<std::string> args;
    CommandLine result;
    std::string web_url, base_url, lang;
  } cases[] = {
      {{"--base-url", "https://bbs.example.org/ads", "--lang", "de-CH", "--board-web-url",
        "http://bbs.example.org:8080/term"},
       CommandLine::kRun,
       "http://bbs.example.org:8080/term",
       "https://bbs.example.org/ads",
       "de-CH"},
      {{"--base-url", "telnet://bbs.example.org"}, CommandLine::kBad, "", "", ""},
      {{"--base-url", "https://a b"}, CommandLine::kBad, "", "", ""},
      {{"--board-web-url", "javascript:alert(1)"}, CommandLine::kBad, "", "", ""},
      {{"--board-web-url", "https://x/\"><script>"}, CommandLine::kBad, "", "", ""},
      {{"--lang", "en\"><b"}, CommandLine::kBad, "", "", ""},
      {{"--lang", "1en"}, CommandLine::kBad, "", "", ""},
      {{"--lang", ""}, CommandLine::kBad, "", "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--web", "site"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string line = args_shown(args);
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(args, &options, &error), c.result) << line << " " << error;
    EXPECT_EQ(options.board_web_url, c.web_url) << line;
    EXPECT_EQ(options.base_url, c.base_url) << line;
    EXPECT_EQ(options.lang, c.lang) << line;
  }
  // They belong to the web export.
  UtilityOptions options;
  std::string error;
  EXPECT_EQ(parse_command_line({"--lang", "en"}, &options, &error), CommandLine::kBad);
}

TEST(NetCommandLineTest, NetChoosesTheExchangeAndTheHelpSaysSo) {
  // One options object serves both parses on purpose: the second, with no arguments, must put the
  // job back to kCompact rather than keep the kNet of the first.
  UtilityOptions options;
  std::string error;
  // ASSERT ends the test here, since the job means nothing if the line was not accepted.
  ASSERT_EQ(parse_command_line({"--net"}, &options, &error), CommandLine::kRun);
  EXPECT_EQ(options.job, UtilityJob::kNet);
  ASSERT_EQ(parse_command_line({}, &options, &error), CommandLine::kRun);
  EXPECT_EQ(options.job, UtilityJob::kCompact);
  EXPECT_NE(utility_usage().find("--net"), std::string::npos);
  // With a single space after the 4, this cannot match the status table's own entry, which has
  // two.
  EXPECT_NE(utility_usage().find("4 a step failed"), std::string::npos);
}

TEST(NetCommandLineTest, ForgetAskAllAndResendGoWithNet) {
  const struct {
    std::vector<std::string> args;
    CommandLine result;
    const char* forget;
    bool ask_all, resend;
  } cases[] = {
      {{"--net", "--forget", "2:250/9"}, CommandLine::kRun, "2:250/9", false, false},
      {{"--net", "--ask-all", "--resend"}, CommandLine::kRun, "", true, true},
      {{"--forget", "2:250/9"}, CommandLine::kBad, "", false, false},
      {{"--ask-all"}, CommandLine::kBad, "", false, false},
      {{"--resend", "--report"}, CommandLine::kBad, "", false, false},
      {{"--net", "--forget"}, CommandLine::kBad, "", false, false},
  };
  for (const auto& c : cases) {
    const std::string line = args_shown(c.args);
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(c.args, &options, &error), c.result) << line << ": " << error;
    if (c.result != CommandLine::kRun) continue;
    EXPECT_EQ(options.forget_node, c.forget) << line;
    EXPECT_EQ(options.ask_all, c.ask_all) << line;
    EXPECT_EQ(options.resend, c.resend) << line;
  }
  for (const char* option : {"--forget ADDRESS", "--ask-all", "--resend"}) {
    EXPECT_NE(utility_usage().find(option), std::string::npos) << option;
  }
}

// A run has one job, so --new-door is refused together with --web or --report, in either order.
// --version gives kVersion even after other valid options, and the job stays kCompact.
TEST(CommandLineTest, NewDoorAndVersion) {
  const struct {
    std::vector<std::string> args;
    CommandLine result;
    UtilityJob job;
    std::string dir;
  } cases[] = {
      {{"--new-door", "/opt/bbs/doors/zobek"},
       CommandLine::kRun,
       UtilityJob::kNewDoor,
       "/opt/bbs/doors/zobek"},
      {{"--new-door=door"}, CommandLine::kRun, UtilityJob::kNewDoor, "door"},
      {{"--new-door"}, CommandLine::kBad, UtilityJob::kCompact, ""},
      {{"--new-door", ""}, CommandLine::kBad, UtilityJob::kCompact, ""},
      {{"--new-door", "door", "--web", "site"}, CommandLine::kBad, UtilityJob::kCompact, ""},
      {{"--report", "--new-door", "door"}, CommandLine::kBad, UtilityJob::kCompact, ""},
      {{"--version"}, CommandLine::kVersion, UtilityJob::kCompact, ""},
      {{"--wait", "5", "--version"}, CommandLine::kVersion, UtilityJob::kCompact, ""},
  };
  for (const auto& c : cases) {
    const std::string line = args_shown(c.args);
    UtilityOptions options;
    std::string error;
    EXPECT_EQ(parse_command_line(c.args, &options, &error), c.result) << line << " " << error;
    EXPECT_EQ(options.job, c.job) << line;
    // The directory is kept as typed, whether it follows as its own argument or after an equals
    // sign. It stays empty for every refused line, also when "door" itself was a usable name.
    EXPECT_EQ(options.new_door_dir, c.dir) << line;
  }
  // The program name and one space precede the version, which comes from zobek_version() so that a
  // new version needs no change here.
  EXPECT_EQ(utility_version_line(), std::string("zobekutl ") + zobek_version());
  const std::string help = utility_usage();
  for (const char* option : {"--new-door DIR", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
  }
}

}  // namespace
}  // namespace zobek::test
