// The screens that end a session: the goodbye line naming the board, and
// the one-line error screen for each of the door's error numbers 1..12
// followed by the goodbye line. The main program shows one of them before
// it hands the caller back to the BBS.
#pragma once

#include <cstdint>

#include "door/session/door_session.h"

namespace zobek {

// "Returning you to... " and bbs_name, centred on row `row`; a name too long
// to share the row with it goes centred on the row below.
void show_returning(DoorSession& s, int row);

// Clears the screen, shows the message of error n at row 11 (error 3 names
// s.error_category), the goodbye line at row 13, waits five seconds and
// clears the screen again. A number outside 1..12 shows no message.
void show_error_screen(DoorSession& s, DoorError n);

}  // namespace zobek
