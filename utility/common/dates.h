// The date arithmetic of the maintenance run: the day number of a date
// within its year and the age in days of a stored record, by which the
// passes drop expired ads and messages.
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

namespace zobek {

// 1 January is day 1; in a leap year 1 March is day 61.
int day_of_year(int year, int month, int day);

// Days since 1970-01-01 of the date, under the rule above.
int64_t days_from_civil(int year, int month, int day);

// The age of a record stored on `date` (its first eight characters, read as
// year, month and day digits), counted so that a record of today is 1 day
// old and one of yesterday 2; a record dated after today is 0 days old.
// Records of any earlier year get their true age, so a record several years
// old is older than every day limit.
int64_t age_in_days(std::string_view date, const CivilDate& today);

// Whether a record of that age is past a day limit (0: none): the rule by
// which records expire.
inline bool past_day_limit(int64_t age, int day_limit) { return day_limit != 0 && age > day_limit; }

}  // namespace zobek
