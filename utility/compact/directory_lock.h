// SPDX-License-Identifier: GPL-2.0-or-later
// The utility's hold on the door directory: the exclusive session lock of
// ZOBEK.LCK (shared/door_lock.h), taken before any data file is touched and
// kept to the end of the run, so that no caller is in the door while the
// files are compacted. While door sessions hold the lock shared (or another
// run of the utility holds it), the utility tells the sysop what it waits
// for and looks again every second, up to the bounded time of its --wait
// option, on the platform's clock.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shared/door_lock.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/utility_console.h"

namespace zobek {

// Where the waiting and giving-up lines go on the console, before the
// splash screen is drawn.
inline constexpr PanelPlace kWaitLine{1, 11};
inline constexpr PanelPlace kWaitLimitLine{1, 12};
inline constexpr PanelPlace kGaveUpLine{1, 14};
inline constexpr const char* kWaitColour = ansi::kWhite;
inline constexpr const char* kGaveUpColour = ansi::kRed;

enum class DirectoryHold {
  kHeld,    // the run may go on
  kBusy,    // callers (or another run) kept the lock for the whole wait
  kFailed,  // ZOBEK.LCK could not be opened or locked
};

// lock: the directory's ZOBEK.LCK, nullptr when it could not be opened.
// Every outcome but kHeld has been told on the console.
DirectoryHold hold_directory(Platform& platform, UtilityConsole& console, DoorLock* lock,
                             int64_t wait_seconds);

}  // namespace zobek
