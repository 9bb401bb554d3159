// SPDX-License-Identifier: GPL-2.0-or-later
// CALLERS.DAT for --report: how many callers the door remembers, how many
// searches they saved, and how many of them the next compaction forgets
// for not having been seen for line 5 of ZOBEK.CNF's days. Read under the
// file's lock byte, as the door stores it; nothing is changed.
#pragma once

#include <cstdint>
#include <string>

#include "shared/civil_date.h"
#include "shared/door_dir.h"

namespace zobek {

struct CallerSurvey {
  bool exists = false;
  bool readable = true;  // false: the file could not be read (problem says why)
  std::string problem;
  int64_t callers = 0;
  int64_t with_searches = 0;
  int64_t saved_searches = 0;
  int keep_days = 0;  // 0: kept for ever
  int64_t forgotten_next_run = 0;
};

CallerSurvey survey_callers(const DoorDir& dir, const CivilDate& today);

// The report's section, from a blank line on.
std::string callers_section(const CallerSurvey& c);

}  // namespace zobek
