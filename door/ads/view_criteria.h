// SPDX-License-Identifier: GPL-2.0-or-later
// The criteria panel that "View Ads" starts with: one category or all, a
// "since" date and a keyword, accepted with Enter or left with Q. It is
// drawn where the menu stood and erased again in every case; nothing is
// remembered between visits.
#pragma once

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

}  // namespace zobek
