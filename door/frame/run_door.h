// The door's main program: the start-up chain, the menu and the close-down.
// main() only builds the real platform and calls run_door; tests call it with
// a fake platform and a temporary door directory.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "shared/door_dir.h"

namespace zobek {

// args: the command-line arguments without the program name. Returns the
// exit code: 0, or kDoorBadUsage (door_command_line.h) for a command line
// too short to start a session, after the usage on standard error.
// "--version" or "--help" as the only argument prints the version or the
// usage on standard output and returns 0.
//
// The session holds the door directory's ZOBEK.LCK shared from the kit's
// start to the end; while the utility holds it, the caller is told to come
// back later and nothing is read or written.
int run_door(Platform& platform, const DoorDir& door_dir, const std::vector<std::string>& args);

}  // namespace zobek
