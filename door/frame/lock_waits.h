// SPDX-License-Identifier: GPL-2.0-or-later
// How a door session waits for the data files' locks in ZOBEK.LCK
// (shared/door_lock.h): on the platform's clock and for at most the lock's
// bound, with a wait that reached it kept as the session's error detail,
// which the door's line for the sysop on standard error carries at its end.
// While the session runs, a caller who is gone (the line dropped, the
// program being stopped) also ends the wait at once; at the close-down the
// merge of the deletion flags still waits for its lock, so the flags the
// caller raised are not lost to a hang-up.
#pragma once

#include "door/session/door_session.h"
#include "platform/platform.h"
#include "shared/door_lock.h"

namespace zobek {

enum class LockWaitPhase { kSession, kCloseDown };

// The waits for s; s and platform must outlive the lock that uses them.
LockWaits door_lock_waits(DoorSession& s, Platform& platform, LockWaitPhase phase);

}  // namespace zobek
