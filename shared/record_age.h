// SPDX-License-Identifier: GPL-2.0-or-later
// The age of a stored record and the day limits the compaction drops records
// by, written once for the utility's passes and for the door, which warns a
// seller before his ad goes.
//
// A damaged date must not upset either program, so every date is given a
// day number: a month outside 1..12 is taken as the nearest month (0 as
// January, 13 and above as December), and the day counts on from the first
// of that month, so day 0 is the last day of the month before and day 31 of
// April is 1 May. For real dates the functions give the calendar's numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/civil_date.h"

namespace zobek {

// Days since 1970-01-01 of the date, under the rule above.
int64_t days_from_civil(int year, int month, int day);

// The age of a record stored on `date` (its first eight characters, read as
// year, month and day digits), counted so that a record of today is 1 day
// old and one of yesterday 2; a record dated after today is 0 days old.
// Records of any earlier year get their true age, so a record several years
// old is older than every day limit.
int64_t age_in_days(std::string_view date, const CivilDate& today);

// A record of that age is past the day limit (0: no limit) and goes at the
// next compaction.
inline bool past_day_limit(int64_t age, int limit) { return limit > 0 && age > limit; }

}  // namespace zobek
