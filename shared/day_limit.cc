// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/day_limit.h"

#include <algorithm>

#include "shared/sysop_text.h"

namespace zobek {
namespace {

constexpr size_t kLookedAt = 128;
constexpr std::string_view kDigits = "0123456789";

// Letters a slip of the finger puts for 0 and 1.
bool reads_as_digit(char c) { return c == 'O' || c == 'o' || c == 'I' || c == 'l'; }

bool looks_like_typo(std::string_view t) {
  const size_t first = t.find_first_of(kDigits);
  if (first == std::string_view::npos) {
    // Blank, or a category's lone comma: no limit, as written.
    return std::any_of(t.begin(), t.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' ' && c != ','; });
  }
  const size_t end = t.find_first_not_of(kDigits, first);
  if (end != std::string_view::npos && t.find_first_of(kDigits, end) != std::string_view::npos) {
    return true;  // "1 5", "3-0", "6O0"
  }
  const std::string_view before = t.substr(0, first);
  if (before.find_first_of("+-") != std::string_view::npos) return true;
  if (first > 0 && reads_as_digit(t[first - 1])) return true;
  return end != std::string_view::npos && reads_as_digit(t[end]);
}

}  // namespace

DayLimit read_day_limit(std::string_view text, int most) {
  const std::string_view t = text.substr(0, kLookedAt);
  DayLimit limit;
  limit.text = std::string(t);
  // Saturating rather than wrapping: a sysop who writes 100000 for "keep
  // them long" must not get a limit that wrapped round to a small number.
  for (char c : t) {
    if (c < '0' || c > '9') continue;
    limit.days = std::min(most, limit.days * 10 + (c - '0'));
  }
  limit.suspect = looks_like_typo(t);
  return limit;
}

std::string suspect_limit_note(const std::string& where, const DayLimit& limit,
                               std::string_view kept) {
  return where + ": the day limit \"" + sysop_text(limit.text) + "\" looks like a typo: " +
         std::string(kept);
}

}  // namespace zobek
