// SPDX-License-Identifier: GPL-2.0-or-later
// One line of CATEGORY.DAT, taken apart once for both programs: the door
// shows the colour code and the name, the day limit is read from its text by
// read_day_limit (shared/day_limit.h) (and
// the web export all three).
//
// A line is: optional blanks, three characters of the sysop's own, optional
// blanks, the day limit up to and including the first comma, optional
// blanks, a four-character colour code, and the name. Where the line has no
// comma there is no day limit, and the colour and name start after the
// leading blanks.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

inline constexpr size_t kCategoryColourLength = 4;
inline constexpr size_t kMaxCategoryName = 33;

struct CategoryLine {
  // The text the day limit is read from: after the three characters, up to
  // and including the first comma; empty when the line has no comma.
  std::string days_text;
  std::string colour;  // the four characters after the comma, as written
  std::string name;    // the rest, trimmed of codes 0..32, first 33 characters
};

CategoryLine parse_category_line(std::string_view line);

}  // namespace zobek
