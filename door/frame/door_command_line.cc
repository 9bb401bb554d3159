// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/frame/door_command_line.h"

#include "door/kit/kit.h"
#include "shared/version.h"

namespace zobek {

namespace {

constexpr const char* kProgram = "zobek";

// After the kit's two lines of usage.
constexpr const char* kUsageRest[] = {
    "",
    "The ZOBEK classified-ads door. The BBS starts it for one caller, with the",
    "door directory as its working directory. CONFIG_FILE is the kit",
    "configuration (zobek.cfg); SYSTEM_DIR is the folder that holds the node's",
    "drop file (PCBOARD.SYS, DOOR32.SYS or DOOR.SYS); a last argument LOCAL",
    "runs the door on this terminal for the sysop, without a caller.",
    "",
    "  zobek --help      this text",
    "  zobek --version   the version",
    "",
    "See zobek(1); the sysop's utility is zobekutl(8).",
};

}  // namespace

DoorCommand door_command(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--version") return DoorCommand::kVersion;
  if (args.size() == 1 && args[0] == "--help") return DoorCommand::kHelp;
  // Reached by an empty line or by one word that is neither option. Two or more arguments count as
  // a session whatever they say; their contents are not checked here.
  if (args.size() < 2) return DoorCommand::kBadUsage;
  return DoorCommand::kSession;
}

std::string door_version_line() { return std::string(kProgram) + " " + zobek_version(); }

std::vector<std::string> door_usage_lines() {
  // The kit's lines come first; the empty string that opens kUsageRest sets the door's own text
  // apart from them.
  std::vector<std::string> lines = kit_usage_lines(kProgram);
  lines.insert(lines.end(), std::begin(kUsageRest), std::end(kUsageRest));
  return lines;
}

}  // namespace zobek
