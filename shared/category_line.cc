// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/category_line.h"

#include "shared/text.h"

namespace zobek {

CategoryLine parse_category_line(std::string_view text) {
  CategoryLine parsed;
  std::string line(text);
  trim_left(line);

  // The utility's view: the three characters go, then the days up to the
  // comma.
  std::string days = line.substr(line.size() < 3 ? line.size() : 3);
  trim_left(days);
  const size_t days_comma = days.find(',');
  if (days_comma != std::string::npos) parsed.days_text = days.substr(0, days_comma + 1);

  // The door's view: everything through the first comma goes, whatever it
  // holds. A comma after that one belongs to the name.
  const size_t comma = line.find(',');
  if (comma != std::string::npos) line.erase(0, comma + 1);
  trim_left(line);
  parsed.colour = line.substr(0, kCategoryColourLength);
  line.erase(0, parsed.colour.size());
  trim_right(line);
  trim_left(line);
  parsed.name = line.substr(0, kMaxCategoryName);
  return parsed;
}

}  // namespace zobek
