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
  // Local time less universal time, for stamps that name their zone.
  int utc_offset_minutes = 0;
};

}  // namespace zobek
