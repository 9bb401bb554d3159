// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/frame/config_files.h"

#include <utility>

#include "shared/category_line.h"
#include "shared/day_limit.h"
#include "shared/records.h"
#include "shared/text.h"
#include "shared/text_reader.h"

namespace zobek {

namespace {

constexpr size_t kMaxBbsName = 80;
constexpr size_t kMaxJanitorName = 80;
constexpr int kConfigLinesNeeded = 3;
constexpr int kJanitorLines = 10;

// One CATEGORY.DAT line as the door sees it: the three characters are the
// sysop's; the day count before the first comma tells which of a caller's
// ads the next compaction removes.
Category category_of_line(const std::string& line) {
  CategoryLine parsed = parse_category_line(line);
  Category entry;
  entry.colour = std::move(parsed.colour);
  entry.name = std::move(parsed.name);
  // As the compaction removes by it: a limit that looks like a typo removes
  // nothing, so no ad of it is about to go.
  const DayLimit limit = read_day_limit(parsed.days_text);
  entry.expiry_days = limit.removes_by_age() ? limit.days : 0;
  return entry;
}

}  // namespace

DoorError read_config(const DoorDir& dir, std::string& bbs_name, FileFailure* failure) {
  bbs_name.clear();
  TextReader reader;
  if (!reader.open(dir, kConfigFile)) {
    fail(failure, reader.failure());
    return DoorError::kConfig;
  }
  std::string lines[kConfigLinesNeeded];
  int count = 0;
  TextReader::Result result = TextReader::Result::kLine;
  while (count < kConfigLinesNeeded) {
    result = reader.read_line(&lines[count]);
    if (result != TextReader::Result::kLine) break;
    ++count;
  }
  reader.close();
  // Tested before the count, because a read error also leaves too few lines and would otherwise be
  // reported as a short file.
  if (result == TextReader::Result::kError) {
    fail(failure, reader.failure());
    return DoorError::kConfig;
  }
  if (count < kConfigLinesNeeded) {
    fail(failure, reader.path(), FileStep::kRead, too_few_lines(count, kConfigLinesNeeded));
    return DoorError::kConfig;
  }
  // The first and third lines are only counted here; their text is not used.
  bbs_name = lines[1].substr(0, kMaxBbsName);
  return DoorError::kNone;
}

DoorError check_janitor_list(const DoorDir& dir, const std::string& caller_name, bool& listed,
                             FileFailure* failure) {
  listed = false;
  // Only the caller's name is cut, not the lines, so a line longer than 80 characters cannot
  // match.
  std::string name = caller_name.substr(0, kMaxJanitorName);
  upper_case(name);
  TextReader reader;
  if (!reader.open(dir, kPeopleFile)) {
    fail(failure, reader.failure());
    return DoorError::kPeople;
  }
  DoorError error = DoorError::kNone;
  bool found = false;
  std::string line;
  // Stops at the first match, so a read error can only come up while the name is still not found,
  // and listed is then false.
  for (int i = 0; i < kJanitorLines && !found; ++i) {
    const TextReader::Result result = reader.read_line(&line);
    if (result == TextReader::Result::kError) {
      error = DoorError::kPeople;
      fail(failure, reader.failure());
      break;
    }
    if (result == TextReader::Result::kEnd) break;
    upper_case(line);
    found = line == name;
  }
  reader.close();
  listed = found;
  return error;
}

DoorError read_categories(const DoorDir& dir, CategoryTable& categories, FileFailure* failure) {
  categories = CategoryTable{};
  TextReader reader;
  if (!reader.open(dir, kCategoryFile)) {
    fail(failure, reader.failure());
    return DoorError::kCategory;
  }
  DoorError error = DoorError::kNone;
  std::string line;
  // The line number is the category number, so a blank line still uses up its number. Entry 0
  // keeps its defaults, as 0 means all categories in the view criteria.
  for (int i = 1; i <= kCategoryCount; ++i) {
    const TextReader::Result result = reader.read_line(&line);
    if (result == TextReader::Result::kError) {
      error = DoorError::kCategory;
      fail(failure, reader.failure());
      // Entries read before the error stay in the table, so callers must go by the returned error.
      break;
    }
    if (result == TextReader::Result::kEnd) break;
    categories[i] = category_of_line(line);
  }
  reader.close();
  return error;
}

}  // namespace zobek
