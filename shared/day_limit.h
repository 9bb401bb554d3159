// SPDX-License-Identifier: GPL-2.0-or-later
// A day limit as the sysop writes it: the days of a CATEGORY.DAT line (the
// ads' age limit) and line 4 of ZOBEK.CNF (the messages').
//
// The limit is the number the decimal digits of the text form, every other
// character skipped, no digit giving 0, anything above 365 giving 365, so
// that "30," is 30, "45 days" 45 and "400" 365 as the sysop's files have
// always been read. A text that only reads as a number by skipping what
// looks like a typo is suspect: digits broken by other characters ("6O",
// "1 5", "3-0"), a sign before them ("-5"), a letter that reads as a digit
// beside one (O, o, I, l: "6O" meant 60), or no digit at all in a text that
// is not blank ("abc"). A suspect limit removes nothing for its age: a typo
// must never delete a record, and the run names the file, the line and the
// text for the sysop to mend.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

// The longest limit a sysop's file gives: more days read as this many.
inline constexpr int kMaxDayLimit = 365;

struct DayLimit {
  DayLimit() = default;
  // A plain limit of `days` (0..365).
  DayLimit(int days_) : days(days_) {}  // NOLINT: a plain number is a limit

  int days = 0;          // 0..365; 0: no age limit
  bool suspect = false;  // the text looks like a typo: nothing goes for age
  std::string text;      // as written, for the line that names a suspect one

  // Whether records older than `days` are removed for their age.
  bool removes_by_age() const { return days != 0 && !suspect; }
};

inline bool operator==(const DayLimit& a, const DayLimit& b) {
  return a.days == b.days && a.suspect == b.suspect;
}
inline bool operator!=(const DayLimit& a, const DayLimit& b) { return !(a == b); }

// The limit a text gives, looked at in its first 128 characters. A
// category's text ends with its comma, which is part of the plain form.
// `most` is the ceiling the digits saturate at.
DayLimit read_day_limit(std::string_view text, int most = kMaxDayLimit);

// The sysop's line for a suspect limit: "<where>: the day limit "6O," looks
// like a typo: <what is kept>". `where` names the file and its line.
std::string suspect_limit_note(const std::string& where, const DayLimit& limit,
                               std::string_view kept);

}  // namespace zobek
