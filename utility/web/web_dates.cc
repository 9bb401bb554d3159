// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/web_dates.h"

#include <cstdlib>

#include "shared/civil_date.h"
#include "shared/text.h"

namespace zobek {
namespace {

// True for an empty text, so the caller checks the length. It also keeps out signs and spaces,
// which atoi would accept.
bool digits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The day is checked against its own month and year: "20260230" has eight digits but is refused,
// as that February has 28 days.
bool real_date(std::string_view stored) {
  if (stored.size() != 8 || !digits(stored)) return false;
  const int year = std::atoi(std::string(stored.substr(0, 4)).c_str());
  const int month = std::atoi(std::string(stored.substr(4, 2)).c_str());
  const int day = std::atoi(std::string(stored.substr(6, 2)).c_str());
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// The sign is taken off before the division, because both quotient and remainder of a negative
// number would carry it. -330 becomes 330, then 5 and 30, and gives "-05:30".
std::string zone_of(const WallTime& t) {
  if (t.utc_offset_minutes == 0) return "Z";
  const int minutes = t.utc_offset_minutes < 0 ? -t.utc_offset_minutes : t.utc_offset_minutes;
  return (t.utc_offset_minutes < 0 ? "-" : "+") + zero_padded(minutes / 60 % 100, 2) + ":" +
         zero_padded(minutes % 60, 2);
}

}  // namespace

std::string iso_date(std::string_view stored) {
  if (!real_date(stored)) return "";
  std::string iso(stored.substr(0, 4));
  iso += '-';
  iso += stored.substr(4, 2);
  iso += '-';
  iso += stored.substr(6, 2);
  return iso;
}

std::string shown_date(std::string_view stored, DateFormat format) {
  if (!real_date(stored)) return std::string(stored);
  return format_date(stored, format);
}

// The remainders keep each field at its fixed width even when a value is out of range.
std::string rfc3339(const WallTime& t) {
  return zero_padded(t.date.year % 10000, 4) + "-" + zero_padded(t.date.month % 100, 2) + "-" +
         zero_padded(t.date.day % 100, 2) + "T" + zero_padded(t.hour % 100, 2) + ":" +
         zero_padded(t.minute % 100, 2) + ":" + zero_padded(t.second % 100, 2) + zone_of(t);
}

std::string rfc3339_of_date(std::string_view stored, const WallTime& zone) {
  const std::string iso = iso_date(stored);
  if (iso.empty()) return "";
  return iso + "T00:00:00" + zone_of(zone);
}

std::string rfc3339_midnight(const WallTime& t) {
  return zero_padded(t.date.year % 10000, 4) + "-" + zero_padded(t.date.month % 100, 2) + "-" +
         zero_padded(t.date.day % 100, 2) + "T00:00:00" + zone_of(t);
}

std::string shown_time(const WallTime& t, DateFormat format) {
  const std::string date = zero_padded(t.date.year % 10000, 4) +
                           zero_padded(t.date.month % 100, 2) + zero_padded(t.date.day % 100, 2);
  return format_date(date, format) + " " + zero_padded(t.hour % 100, 2) + ":" +
         zero_padded(t.minute % 100, 2);
}

}  // namespace zobek
