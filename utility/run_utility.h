// ZOBEKUTL's whole run: the splash screen, the three compaction passes and
// the closing message. main() builds the real platform and calls it; tests
// call it with a fake platform and a fixture directory.
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"

namespace zobek {

// Returns the exit code (always 0).
int run_utility(Platform& platform, const DoorDir& dir);

}  // namespace zobek
