// SPDX-License-Identifier: GPL-2.0-or-later
// The door's main program: the start-up chain, the menu and the close-down.
// main() only builds the real platform and calls run_door; tests call it with
// a fake platform and a temporary door directory.
#pragma once

#include <string>
#include <vector>

#include "door/frame/door_exit_status.h"
#include "platform/platform.h"
#include "shared/door_dir.h"

namespace zobek {

// args: the command-line arguments without the program name. Returns one
// of the exit statuses of door_exit_status.h. "--version" or "--help" as
// the only argument prints the version or the usage on standard output and
// returns kDoorDone; a command line too short to start a session gives the
// usage on standard error and kDoorBadUsage (door_command_line.h decides).
//
// The session holds the door directory's ZOBEK.LCK shared from the kit's
// start to the end; while the utility holds it, the caller is told to come
// back later and nothing is read or written. Every error screen, and every
// reason the door could not start, also reaches the sysop as one line on
// the platform's diagnostics naming the file, the step that failed and the
// system's reason.
int run_door(Platform& platform, const DoorDir& door_dir, const std::vector<std::string>& args);

}  // namespace zobek
