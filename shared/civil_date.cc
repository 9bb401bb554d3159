// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/civil_date.h"

#include "shared/text.h"

namespace zobek {

std::string stored_date(const CivilDate& d) {
  return text_of_number(d.year) + two_digits(d.month) + two_digits(d.day);
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month 1 reads kDays[0]; February 2000 gives 29, 1900 gives 28.
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

}  // namespace zobek
