#include "shared/civil_date.h"

#include "shared/text.h"

namespace zobek {

std::string stored_date(const CivilDate& d) {
  return text_of_number(d.year) + two_digits(d.month) + two_digits(d.day);
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace zobek
