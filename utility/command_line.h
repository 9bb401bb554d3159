// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKUTL's command line: the options of every job, parsed in one place
// (the command-line library is reached only from command_line.cc), and the
// help text made from the same table.
#pragma once

#include <string>
#include <vector>

#include "utility/common/utility_options.h"

namespace zobek {

enum class CommandLine { kRun, kHelp, kVersion, kBad };

// args: the arguments without the program name. kRun fills *options;
// kBad sets *error to one line saying what is wrong; kHelp asks for the
// help text, kVersion for the version line.
CommandLine parse_command_line(const std::vector<std::string>& args, UtilityOptions* options,
                               std::string* error);

// What "zobekutl --help" prints.
std::string utility_usage();

// What "zobekutl --version" prints: "zobekutl 1.0.0".
std::string utility_version_line();

}  // namespace zobek
