// SPDX-License-Identifier: GPL-2.0-or-later
// The door's own command line: --version and --help answered as the only
// argument, before the door directory is looked at; a line too short for a
// session gives the usage and status 2; any two arguments still name
// CONFIG_FILE and SYSTEM_DIR, "--version" among them.
#include "door/frame/door_command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "door/frame/door_exit_status.h"
#include "door/frame/run_door.h"
#include "shared/version.h"
#include "tests/harness/door_fixture.h"

namespace zobek::test {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DoorCommandLine, VersionAndHelpAloneTouchNothing) {
  EXPECT_TRUE(std::regex_match(zobek_version(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
      << zobek_version();
  const struct {
    std::vector<std::string> args;
    std::string printed;
  } cases[] = {
      {{"--version"}, std::string("zobek ") + zobek_version() + "\n"},
      {{"--help"}, joined(door_usage_lines())},
  };
  for (const auto& c : cases) {
    DoorRun run;
    // Anywhere, also where there is no door directory at all.
    run.door.remove("ZOBEK.CNF");
    const auto before = run.door.snapshot();
    EXPECT_EQ(run_door(run.platform, run.door.dir(), c.args), 0) << c.args[0];
    EXPECT_EQ(run.platform.printed, c.printed);
    EXPECT_TRUE(run.platform.diagnostics.empty()) << run.platform.diagnostics[0];
    EXPECT_EQ(run.platform.callers_opened, 0);
    EXPECT_EQ(run.platform.console.frames, 0) << "the local screen was drawn";
    EXPECT_EQ(run.door.snapshot(), before) << "no lock file, no log";
  }
}

TEST(DoorCommandLine, HelpIsTheUsageWithALinuxExample) {
  const std::vector<std::string> lines = door_usage_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Usage:   zobek CONFIG_FILE SYSTEM_DIR [LOCAL]");
  EXPECT_EQ(lines[1], "Example: zobek zobek.cfg /var/spool/bbs/node1");
  const std::string text = joined(lines);
  for (const char* word : {"LOCAL", "PCBOARD.SYS", "--version", "zobek(1)"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
  }
  EXPECT_EQ(text.find("prokit"), std::string::npos) << text;
  EXPECT_EQ(text.find("c:\\"), std::string::npos) << text;
}

TEST(DoorCommandLine, TooFewArgumentsGiveTheUsageOnStandardErrorAndStatus2) {
  const std::vector<std::vector<std::string>> lines = {
      {}, {"zobek.cfg"}, {"LOCAL"}, {"--Version"}, {"-h"}};
  for (const auto& args : lines) {
    DoorRun run;
    // A line too short is no missing ZOBEK.CNF, wherever it is typed.
    run.door.remove("ZOBEK.CNF");
    // 2, the status boards and scripts know for a bad command line.
    EXPECT_EQ(run_door(run.platform, run.door.dir(), args), 2) << args.size();
    EXPECT_EQ(run.platform.diagnostics, door_usage_lines());
    EXPECT_EQ(run.platform.printed, "");
    EXPECT_EQ(run.platform.console.frames, 0) << "ZOBEK.CNF NOT FOUND was drawn";
  }
}

// Two arguments are CONFIG_FILE and SYSTEM_DIR as they always were, even
// when one of them reads "--version" or "--help": the door looks for a
// folder or a file of that name, and says so.
TEST(DoorCommandLine, VersionAmongTwoArgumentsIsAPath) {
  const struct {
    const char* what;
    bool version_is_system_dir;
    int status;
    std::string diagnostic;  // its start
  } cases[] = {
      {"zobek.cfg --version", true, kDoorNoDropFile, "The system folder cannot be read: "},
      {"--help SYSTEM_DIR", false, kDoorBadKitConfig, "Kit configuration --help cannot be read: "},
  };
  for (const auto& c : cases) {
    DoorRun run;
    const std::vector<std::string> args =
        c.version_is_system_dir ? std::vector<std::string>{run.door.file("zobek.cfg"), "--version"}
                                : std::vector<std::string>{"--help", run.system.path()};
    EXPECT_EQ(run_door(run.platform, run.door.dir(), args), c.status) << c.what;
    EXPECT_EQ(run.platform.printed, "") << c.what;
    ASSERT_FALSE(run.platform.diagnostics.empty()) << c.what;
    const std::string& said = run.platform.diagnostics.back();
    EXPECT_EQ(said.substr(0, c.diagnostic.size()), c.diagnostic) << c.what << ": " << said;
    EXPECT_NE(said.find(c.version_is_system_dir ? "/--version" : "/--help"), std::string::npos)
        << said;
  }
}

}  // namespace
}  // namespace zobek::test
