// The criteria panel that "View Ads" starts with: one category or all, a
// "since" date and a keyword, accepted with Enter or left with Q. It is
// drawn where the menu stood and erased again in every case; nothing is
// remembered between visits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/session/door_session.h"

namespace zobek {

struct ViewCriteria {
  int16_t category = 0;    // 0: all categories
  std::string since_date;  // empty, or YYYYMMDD
  std::string keyword;     // empty, or at most 12 characters
  bool quit = false;       // Q or three idle minutes
};

// Draws the panel, runs its key loop (C, S, K, Q and Enter) and erases it.
ViewCriteria ask_view_criteria(DoorSession& s);

// The date entry at (x, y): month, day and year typed into the mask
// "../../....". Returns the eight digits YYYYMMDD, or "" (shown as "All")
// when a part was left empty or the entry timed out.
std::string ask_since_date(DoorSession& s, int x, int y);

// Month, day and year as typed; index 1 is the month, 2 the day, 3 the year.
using DateParts = std::array<std::string, 3>;

// One month (index 1, at most 12) or day (index 2, at most 31) at (x, y):
// a first digit and a second one carried by the field editor. A good part
// moves index on; a bad one is refused with its dots back; Backspace on the
// empty part (allow_back_out) clears it and the part before and moves index
// back; Enter on the empty part, a time-out or the end of the session set
// done.
void ask_date_part(DoorSession& s, DateParts& parts, int& index, bool& done, bool allow_back_out,
                   int x, int y, int largest);

}  // namespace zobek
