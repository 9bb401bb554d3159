// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's files the utility reads before its passes: line 4 of ZOBEK.CNF
// (the message expiry) and the day limit of every line of CATEGORY.DAT (the
// ad expiry). Both give day limits (day_limit.h): 0 to 365, where 0 means
// "never by age", a larger number counts as 365, and a text that looks like
// a typo removes nothing for age.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/category_line.h"
#include "shared/door_dir.h"
#include "shared/records.h"
#include "shared/day_limit.h"
#include "utility/common/utility_error.h"

namespace zobek {

// expiry_days[n] is the day limit of category n (1..20); [0] is unused.
using ExpiryDays = std::array<DayLimit, kCategoryCount + 1>;

// Reads ZOBEK.CNF: *message_expiry_days from line 4. Returns kNone, or
// kConfig when the file is missing, has fewer than four lines or a read
// fails; *failure then says which and why.
UtilityError read_utility_config(const DoorDir& dir, DayLimit* message_expiry_days,
                                 FileFailure* failure = nullptr);

// Line 5 of ZOBEK.CNF: the days after which a caller not seen again is
// forgotten (his last visit and saved searches). A missing line, or one
// without digits, gives kCallerKeepDays; 0 keeps every caller, as does a
// number that looks like a typo (shared/day_limit.h); at most 36500. A file that cannot be read gives kCallerKeepDays too: the run's
// own reading of the file reports it.
inline constexpr int kCallerKeepDays = 365;
int read_caller_keep_days(const DoorDir& dir);

// Reads the day limits of CATEGORY.DAT; categories without a line get 0.
// Returns kNone, or kCategory when the file is missing or a read fails.
UtilityError read_expiry_days(const DoorDir& dir, ExpiryDays* expiry_days,
                              FileFailure* failure = nullptr);

// A category as the web export shows it: the door's name and colour code
// beside the utility's day limit.
struct CategorySettings {
  std::string name;  // empty: the category is not offered
  std::string colour = "@X0F";
  DayLimit expiry_days;
};
// [n] for category n (1..20); [0] is unused.
using CategoryList = std::array<CategorySettings, kCategoryCount + 1>;

// Reads all of CATEGORY.DAT; categories without a line keep an empty name,
// "@X0F" and 0 days. Returns kNone, or kCategory when the file is missing
// or a read fails (*failure then says which and why).
UtilityError read_category_file(const DoorDir& dir, CategoryList* categories,
                                FileFailure* failure = nullptr);

// The sysop's lines for every suspect limit the files gave, each naming the
// file (its path), the line and the text: "/door/CATEGORY.DAT: line 1: the
// day limit "6O," looks like a typo: no ad of AD01.dat is removed for its
// age". Empty when there is none.
std::vector<std::string> suspect_limit_notes(const DoorDir& dir, const DayLimit& message_expiry_days,
                                             const ExpiryDays& expiry_days);

// Line 2 of ZOBEK.CNF, first 80 characters, as the door reads the board's
// name (the file needs three lines). Returns kNone or kConfig.
UtilityError read_board_name(const DoorDir& dir, std::string* bbs_name);

}  // namespace zobek
