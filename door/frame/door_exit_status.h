// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEK's exit statuses, for the board's log. A session that ran exits 0,
// also one that ended on an error screen (its line for the sysop is on
// standard error) and one turned back while the utility tidies up; the
// others mean the door could not start, and standard error says why.
// docs/installing-on-linux.md, the README and zobek(1) list them.
#pragma once

namespace zobek {

inline constexpr int kDoorDone = 0;
inline constexpr int kDoorBadKitConfig = 1;  // the kit configuration unreadable or wrong
// Too few arguments: 2, as for zobekutl and most programs.
inline constexpr int kDoorBadUsage = 2;
// The system folder or the drop file cannot be read, or the drop file
// names no caller.
inline constexpr int kDoorNoDropFile = 3;
// The caller's line (in LOCAL mode the terminal) cannot be opened.
inline constexpr int kDoorNoCallerLine = 4;
// The door directory cannot be used: ZOBEK.CNF missing or not openable for
// writing, or ZOBEK.LCK cannot be locked.
inline constexpr int kDoorNoDoorDir = 5;

}  // namespace zobek
