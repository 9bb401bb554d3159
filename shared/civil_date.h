// SPDX-License-Identifier: GPL-2.0-or-later
// Calendar dates and wall-clock times as the system clock gives them, and the
// eight-digit stored date form YYYYMMDD used by ads and messages.
#pragma once

#include <string>

#include "platform/wall_time.h"

namespace zobek {

// "YYYYMMDD": the year as text_of_number gives it, month and day with a
// leading zero.
std::string stored_date(const CivilDate& d);

bool is_leap_year(int year);

// The days of the month (1 to 12) of the year.
int days_in_month(int year, int month);

}  // namespace zobek
