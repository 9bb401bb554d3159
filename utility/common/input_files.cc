#include "utility/common/input_files.h"

#include <string>

#include "shared/category_line.h"
#include "shared/text.h"
#include "shared/text_reader.h"

namespace zobek {
namespace {

constexpr int kMaxDays = 365;
constexpr size_t kMaxBoardName = 80;

}  // namespace

int day_limit_of_text(std::string_view text) {
  // Saturating rather than wrapping: a sysop who writes 100000 for "keep
  // them long" must not get a limit that wrapped round to a small number.
  int days = 0;
  for (char c : text.substr(0, 128)) {
    if (c < '0' || c > '9') continue;
    days = days * 10 + (c - '0');
    if (days > kMaxDays) return kMaxDays;
  }
  return days;
}

UtilityError read_utility_config(const DoorDir& dir, int* message_expiry_days,
                                 FileFailure* failure) {
  constexpr int kLinesNeeded = 4;
  TextReader reader;
  if (!reader.open(dir, kConfigFile)) {
    fail(failure, reader.failure());
    return UtilityError::kConfig;
  }
  std::string line;
  for (int n = 1; n <= kLinesNeeded; ++n) {
    const TextReader::Result got = reader.read_line(&line);
    if (got == TextReader::Result::kError) {
      fail(failure, reader.failure());
      return UtilityError::kConfig;
    }
    if (got == TextReader::Result::kEnd) {
      fail(failure, reader.path(), FileStep::kRead, too_few_lines(n - 1, kLinesNeeded));
      return UtilityError::kConfig;
    }
  }
  if (!reader.close()) {
    fail(failure, reader.failure());
    return UtilityError::kConfig;
  }
  *message_expiry_days = day_limit_of_text(line);
  return UtilityError::kNone;
}

UtilityError read_expiry_days(const DoorDir& dir, ExpiryDays* expiry_days, FileFailure* failure) {
  expiry_days->fill(0);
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
    entry.expiry_days = day_limit_of_text(parsed.days_text);
  }
  if (!reader.close()) {
    fail(failure, reader.failure());
    return UtilityError::kCategory;
  }
  return UtilityError::kNone;
}

UtilityError read_board_name(const DoorDir& dir, std::string* bbs_name) {
  TextReader reader;
  if (!reader.open(dir, kConfigFile)) return UtilityError::kConfig;
  std::string line, name;
  for (int n = 1; n <= 3; ++n) {
    if (reader.read_line(&line) != TextReader::Result::kLine) return UtilityError::kConfig;
    if (n == 2) name = line.substr(0, kMaxBoardName);
  }
  if (!reader.close()) return UtilityError::kConfig;
  *bbs_name = name;
  return UtilityError::kNone;
}

}  // namespace zobek
