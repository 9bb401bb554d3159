// SPDX-License-Identifier: GPL-2.0-or-later
// The menu loop of the main screen and the instructions screen behind its
// I key. run_door calls main_menu once the start-up chain has succeeded.
#pragma once

#include "door/session/door_session.h"

namespace zobek {

// How the menu loop ended, for the log. The end of the session and an
// error are told by the kit and s.error_number.
enum class MenuEnd { kQuit, kSilence, kOther };

// The menu loop; runs the features until Q, three idle minutes, the end of
// the session or an error.
MenuEnd main_menu(DoorSession& s);
void show_instructions(DoorSession& s);

}  // namespace zobek
