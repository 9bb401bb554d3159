// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/dates.h"

#include <algorithm>

#include "shared/text.h"

namespace zobek {
namespace {

// Days of the months before month m (1..12) in a common year.
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int clamp_month(int month) { return std::clamp(month, 1, 12); }

}  // namespace

int day_of_year(int year, int month, int day) {
  const int m = clamp_month(month);
  return day + kDaysBefore[m - 1] + ((m >= 3 && is_leap_year(year)) ? 1 : 0);
}

}  // namespace zobek
