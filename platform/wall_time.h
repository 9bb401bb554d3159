// SPDX-License-Identifier: GPL-2.0-or-later
// The calendar date and time of day as the system clock gives them.
#pragma once

namespace zobek {

struct CivilDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

struct WallTime {
  CivilDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  // Minutes east of UTC at that moment (60 for 21:04 in Paris in winter),
  // so that a log line can name the moment without ambiguity.
  int utc_offset_minutes = 0;
  // Thousandths of the second, for names that two runs in one second must
  // not share.
  int millisecond = 0;
};

}  // namespace zobek
