// ZOBEKUTL's whole run: the hold on the door directory, the splash screen,
// the three compaction passes and the closing message. main() builds the
// real platform and calls it; tests call it with a fake platform and a
// fixture directory.
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "utility/utility_options.h"

namespace zobek {

// The exit codes, for cron.
inline constexpr int kUtilityDone = 0;      // the run took place (a pass may have failed)
inline constexpr int kUtilityBusy = 1;      // callers kept the door: nothing changed
inline constexpr int kUtilityBadUsage = 2;  // a bad command line
inline constexpr int kUtilityNoLock = 3;    // ZOBEK.LCK unusable: nothing changed

// Returns one of the exit codes above.
int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options = {});

}  // namespace zobek
