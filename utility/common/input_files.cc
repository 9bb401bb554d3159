// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/input_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shared/category_line.h"
#include "shared/day_limit.h"
#include "shared/text.h"
#include "shared/text_reader.h"

namespace zobek {
namespace {

constexpr size_t kMaxBoardName = 80;
// The run needs line 4 (the message expiry); the board's name is line 2 of
// a file of at least three lines, as the door reads it.
constexpr int kRunConfigLines = 4;
constexpr int kBoardNameConfigLines = 3;

// The first `count` lines of ZOBEK.CNF; kConfig when the file is missing,
// has fewer lines or a read fails (*failure then says which and why).
UtilityError read_config_lines(const DoorDir& dir, int count, std::vector<std::string>* lines,
                               FileFailure* failure = nullptr) {
  TextReader reader;
  if (!reader.open(dir, kConfigFile)) {
    fail(failure, reader.failure());
    return UtilityError::kConfig;
  }
  lines->assign(static_cast<size_t>(count), "");
  for (int n = 1; n <= count; ++n) {
    const TextReader::Result got = reader.read_line(&(*lines)[static_cast<size_t>(n - 1)]);
    if (got == TextReader::Result::kError) {
      fail(failure, reader.failure());
      return UtilityError::kConfig;
    }
    if (got == TextReader::Result::kEnd) {
      fail(failure, reader.path(), FileStep::kRead, too_few_lines(n - 1, count));
      return UtilityError::kConfig;
    }
  }
  if (!reader.close()) {
    fail(failure, reader.failure());
    return UtilityError::kConfig;
  }
  return UtilityError::kNone;
}

}  // namespace

UtilityError read_utility_config(const DoorDir& dir, DayLimit* message_expiry_days,
                                 FileFailure* failure) {
  std::vector<std::string> lines;
  const UtilityError error = read_config_lines(dir, kRunConfigLines, &lines, failure);
  if (error == UtilityError::kNone) *message_expiry_days = read_day_limit(lines[3]);
  return error;
}

int read_caller_keep_days(const DoorDir& dir) {
  constexpr int kLine = 5;
  constexpr int kMostDays = 36500;
  TextReader reader;
  if (!reader.open(dir, kConfigFile)) return kCallerKeepDays;
  std::string line;
  bool got = false;
  for (int n = 1; n <= kLine; ++n) {
    got = reader.read_line(&line) == TextReader::Result::kLine;
    if (!got) break;
  }
  reader.close();
  if (!got || line.find_first_of("0123456789") == std::string::npos) return kCallerKeepDays;
  // A number that looks like a typo ("9O" for 90) forgets nobody.
  const DayLimit days = read_day_limit(line, kMostDays);
  return days.suspect ? 0 : days.days;
}

UtilityError read_expiry_days(const DoorDir& dir, ExpiryDays* expiry_days, FileFailure* failure) {
  expiry_days->fill(DayLimit{});
  CategoryList categories;
  const UtilityError error = read_category_file(dir, &categories, failure);
  if (error != UtilityError::kNone) return error;
  for (int n = 1; n <= kCategoryCount; ++n) {
    (*expiry_days)[static_cast<size_t>(n)] = categories[static_cast<size_t>(n)].expiry_days;
  }
  return UtilityError::kNone;
}

UtilityError read_category_file(const DoorDir& dir, CategoryList* categories,
                                FileFailure* failure) {
  categories->fill(CategorySettings{});
  TextReader reader;
  if (!reader.open(dir, kCategoryFile)) {
    fail(failure, reader.failure());
    return UtilityError::kCategory;
  }
  std::string line;
  for (int n = 1; n <= kCategoryCount; ++n) {
    const TextReader::Result got = reader.read_line(&line);
    if (got == TextReader::Result::kError) {
      fail(failure, reader.failure());
      return UtilityError::kCategory;
    }
    if (got == TextReader::Result::kEnd) break;
    const CategoryLine parsed = parse_category_line(line);
    CategorySettings& entry = (*categories)[static_cast<size_t>(n)];
    entry.name = parsed.name;
    entry.colour = parsed.colour;
    entry.expiry_days = read_day_limit(parsed.days_text);
  }
  if (!reader.close()) {
    fail(failure, reader.failure());
    return UtilityError::kCategory;
  }
  return UtilityError::kNone;
}

std::vector<std::string> suspect_limit_notes(const DoorDir& dir, const DayLimit& message_expiry_days,
                                             const ExpiryDays& expiry_days) {
  std::vector<std::string> notes;
  if (message_expiry_days.suspect) {
    notes.push_back(suspect_limit_note(dir.path_of(kConfigFile) + ": line 4", message_expiry_days,
                                       "no message is removed for its age"));
  }
  for (int n = 1; n <= kCategoryCount; ++n) {
    const DayLimit& limit = expiry_days[static_cast<size_t>(n)];
    if (!limit.suspect) continue;
    notes.push_back(suspect_limit_note(dir.path_of(kCategoryFile) + ": line " + std::to_string(n),
                                       limit, "no ad of " + ad_file_name(n) +
                                                  " is removed for its age"));
  }
  return notes;
}

UtilityError read_board_name(const DoorDir& dir, std::string* bbs_name) {
  std::vector<std::string> lines;
  const UtilityError error = read_config_lines(dir, kBoardNameConfigLines, &lines);
  if (error == UtilityError::kNone) *bbs_name = lines[1].substr(0, kMaxBoardName);
  return error;
}

}  // namespace zobek
