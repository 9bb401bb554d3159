// The menu loop of the main screen and the instructions screen behind its
// I key. run_door calls main_menu once the start-up chain has succeeded.
#pragma once

#include "door/session/door_session.h"

namespace zobek {

// The menu loop; runs the features until Q, three idle minutes, the end of
// the session or an error.
void main_menu(DoorSession& s);
void show_instructions(DoorSession& s);

}  // namespace zobek
