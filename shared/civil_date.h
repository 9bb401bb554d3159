// Calendar dates and wall-clock times as the system clock gives them, and the
// eight-digit stored date form YYYYMMDD used by ads and messages.
#pragma once

#include <string>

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
};

// "YYYYMMDD": the year as text_of_number gives it, month and day with a
// leading zero.
std::string stored_date(const CivilDate& d);

bool is_leap_year(int year);

}  // namespace zobek
