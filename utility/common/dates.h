// SPDX-License-Identifier: GPL-2.0-or-later
// The date arithmetic of the maintenance run: the day number of a date
// within its year; the age in days of a stored record, by which the passes
// drop expired ads and messages, is shared/record_age.h.
//
// Stored dates are eight digits, YYYYMMDD (ads and messages alike). The door
// only ever stores real dates, but a damaged record must not upset the run,
// so every date is given a day number: a month outside 1..12 is taken as
// the nearest month (0 as January, 13 and above as December), and the day
// counts on from the first of that month, so day 0 is the last day of the
// month before and day 31 of April is 1 May. For real dates both functions
// give the calendar's own numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/civil_date.h"
#include "shared/record_age.h"

namespace zobek {

// 1 January is day 1; in a leap year 1 March is day 61.
int day_of_year(int year, int month, int day);

}  // namespace zobek
