// The door's main program: the start-up chain, the menu and the close-down.
// main() only builds the real platform and calls run_door; tests call it with
// a fake platform and a temporary door directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "door/session/door_session.h"
#include "platform/platform.h"
#include "shared/door_dir.h"

namespace zobek {

// Runs with the session once the menu has ended without an error, before
// the close-down saves the deletion flags. Tests use it to stand in for a
// feature the menu does not offer yet; the program passes none.
using AfterMenu = std::function<void(DoorSession&)>;

// args: the command-line arguments without the program name. Returns the
// exit code (always 0). The session holds the door directory's ZOBEK.LCK
// shared from the kit's start to the end; while the utility holds it, the
// caller is told to come back later and nothing is read or written.
int run_door(Platform& platform, const DoorDir& door_dir, const std::vector<std::string>& args,
             const AfterMenu& after_menu = {});

}  // namespace zobek
