// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/record_age.h"

#include <algorithm>

#include "shared/text.h"

namespace zobek {
namespace {

int clamp_month(int month) { return std::clamp(month, 1, 12); }

}  // namespace

int64_t days_from_civil(int year, int month, int day) {
  // The proleptic Gregorian count in eras of 400 years, with the year
  // starting on 1 March so that the leap day falls at its end.
  const int m = clamp_month(month);
  const int64_t y = static_cast<int64_t>(year) - (m <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t day_of_march_year = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
  const int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_march_year;
  return era * 146097 + day_of_era - 719468 + (day - 1);
}

int64_t age_in_days(std::string_view date, const CivilDate& today) {
  const std::string_view digits = date.substr(0, 8);
  auto part = [&](size_t from, size_t n) {
    return from < digits.size() ? number_of_text(digits.substr(from, n)) : 0;
  };
  const int64_t stored = days_from_civil(part(0, 4), part(4, 2), part(6, 2));
  const int64_t now = days_from_civil(today.year, today.month, today.day);
  return std::max<int64_t>(0, now - stored + 1);
}

}  // namespace zobek
