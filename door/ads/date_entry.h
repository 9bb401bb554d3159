// SPDX-License-Identifier: GPL-2.0-or-later
// The "since" date of the view's criteria panel, typed into a mask in the
// board's date format (date_format.h): month, day and year, or day, month
// and year, or year, month and day. A part that cannot be, and a whole date
// that is not one (31 February), is refused with a line saying so, and the
// caller stays in the field to mend it.
#pragma once

#include <string>

#include "door/session/door_session.h"

namespace zobek {

// The date entry at (x, y). Returns the eight digits YYYYMMDD, or "" (shown
// as "All") when a part was left empty (Enter on it) or the entry timed
// out. Backspace on an empty part goes back to the part before, emptied.
std::string ask_since_date(DoorSession& s, int x, int y);

}  // namespace zobek
