// SPDX-License-Identifier: GPL-2.0-or-later
// What the door's command line asks for before any session is begun:
// "zobek --version" and "zobek --help" (each only as the sole argument, so
// that any two arguments still name CONFIG_FILE and SYSTEM_DIR as they
// always did), or a line too short to start a session. run_door answers
// these before it looks at the door directory, so they work anywhere.
#pragma once

#include <string>
#include <vector>

namespace zobek {

enum class DoorCommand {
  kSession,   // CONFIG_FILE SYSTEM_DIR [LOCAL]: run the door
  kVersion,   // --version alone
  kHelp,      // --help alone
  kBadUsage,  // fewer than two arguments otherwise
};

// args: the arguments without the program name.
DoorCommand door_command(const std::vector<std::string>& args);

// "zobek 1.0.0".
std::string door_version_line();

// The usage with an example and a few lines on the arguments, one line an
// element: "zobek --help" prints it on standard output, a line too short
// on standard error.
std::vector<std::string> door_usage_lines();

}  // namespace zobek
