// SPDX-License-Identifier: GPL-2.0-or-later
// The door's log for one session: where it goes (the kit configuration's
// log_file), and the lines of the session's start, its end and its error
// screen. The features' own lines are in door/session/session_log.h.
#pragma once

#include <memory>
#include <string>

#include "door/frame/main_menu.h"
#include "door/kit/kit.h"
#include "door/session/door_session.h"
#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"

namespace zobek {

// The log the kit configuration names, its lines naming the node
// ("zobek/3", "zobek/local") and the caller once kit_startup has found
// them; a log that keeps nothing for log_file = none.
std::unique_ptr<EventLog> open_session_log(Platform& platform, const DoorDir& door_dir,
                                           const Kit& kit);

// "session start: drop file PCBOARD.SYS, line stdio, ANSI yes, charset cp437"
std::string session_start_text(const Kit& kit);
// "session end: quit", "... time-out", "... carrier lost", "... time limit",
// "... keyboard time-out", "... error 5".
std::string session_end_text(const DoorSession& s, MenuEnd end);
// "error screen 3 (AD05.dat, category 05)", then the error's detail (the
// file's path, the step and the system's reason) where it is known.
std::string error_screen_text(const DoorSession& s);

}  // namespace zobek
