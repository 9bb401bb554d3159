// SPDX-License-Identifier: GPL-2.0-or-later
// The screens that end a session: the goodbye line naming the board, the
// one-line error screen for each of the door's error numbers 1..12 followed
// by the goodbye line, and the line a caller gets when the door directory
// cannot be had (the maintenance utility holds it, or its lock file fails).
// The main program shows one of them before it hands the caller back to the
// BBS.
#pragma once

#include <cstdint>
#include <string>

#include "door/session/door_session.h"

namespace zobek {

// "Returning you to... " and bbs_name, centred on row `row`; a name too long
// to share the row with it goes centred on the row below.
void show_returning(DoorSession& s, int row);

// Clears the screen, shows the message of error n at row 11 (error 3 names
// s.error_category), the goodbye line at row 13, waits five seconds and
// clears the screen again. A number outside 1..12 shows no message.
void show_error_screen(DoorSession& s, DoorError n);

// The sysop's line for the session's error, for standard error (and the
// log): "zobek: error 3: " and the error's detail, the file's path, the
// step that failed and the system's reason.
std::string door_error_line(const DoorSession& s);

// Why the door could not be entered: the utility holds it, its lock file
// fails, or the caller's name is longer than the door can store whole.
enum class Unavailable { kTidyingUp, kNoLock, kNameTooLong };

// Where and how the unavailable line goes: centred on its row for an ANSI
// caller, on a line of its own otherwise.
struct UnavailableLine {
  int x;
  int y;
  const char* text;
};
inline constexpr UnavailableLine kTidyingUpLine{
    5, 11, "@X0ETHE CLASSIFIEDS ARE BEING TIDIED UP. PLEASE COME BACK IN A FEW MINUTES!"};
inline constexpr UnavailableLine kNoLockLine{
    10, 11, "@X0CTHE CLASSIFIEDS CANNOT BE OPENED NOW. PLEASE NOTIFY THE SYSOP!"};
inline constexpr UnavailableLine kNameTooLongLine{
    7, 11, "@X0CYOUR NAME IS TOO LONG FOR THE CLASSIFIEDS. PLEASE NOTIFY THE SYSOP!"};

// Shows the line, waits five seconds and clears the screen again, before
// anything of the door directory has been read.
void show_unavailable(Kit& kit, Unavailable why);

}  // namespace zobek
