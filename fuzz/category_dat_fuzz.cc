// SPDX-License-Identifier: GPL-2.0-or-later
// CATEGORY.DAT as the door reads it (names and colours) and as the utility
// reads it (the day limits), on any bytes. Input: one byte that places the
// file across the readers' chunk and picks a read that fails, then the
// file.
//
// Properties: each of the twenty categories comes from its own line, or
// stays unnamed in @X0F when the file has no such line; a name is at most
// 33 characters with no blank or control character at its ends (but where
// it was cut), a colour
// at most four characters; a day limit is 0..365 and 0 for a category
// without a line; the same table comes from the file with CR LF line ends;
// a read that fails is each program's error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/frame/config_files.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/text_files.h"
#include "shared/records.h"
#include "utility/common/input_files.h"

namespace zobek::fuzz {
namespace {

bool blank_or_control(char c) { return static_cast<unsigned char>(c) <= 32; }

bool same(const CategoryTable& a, const CategoryTable& b) {
  for (int i = 1; i <= kCategoryCount; ++i) {
    if (a[i].name != b[i].name || a[i].colour != b[i].colour) return false;
  }
  return true;
}

void check(std::string_view bytes, uint8_t fail_at) {
  const size_t lines = reference_lines(bytes).size();
  TextFile file(kCategoryFile, bytes);
  CategoryTable table;
  FUZZ_CHECK(read_categories(file.dir(), table) == DoorError::kNone, "door error");
  for (int i = 1; i <= kCategoryCount; ++i) {
    const Category& c = table[i];
    const std::string where = "category " + std::to_string(i) + " \"" + shown(c.name) + "\" in \"" +
                              shown(c.colour) + "\"";
    FUZZ_CHECK(c.name.size() <= 33 && c.colour.size() <= 4, where);
    // Trimmed, then cut: only a name cut at 33 may end in a blank.
    FUZZ_CHECK(c.name.empty() || (!blank_or_control(c.name.front()) &&
                                  (c.name.size() == 33 || !blank_or_control(c.name.back()))),
               where);
    if (static_cast<size_t>(i) > lines) {
      FUZZ_CHECK(c.name.empty() && c.colour == "@X0F", where + " without a line");
    }
  }
  ExpiryDays days{};
  FUZZ_CHECK(read_expiry_days(file.dir(), &days) == UtilityError::kNone, "utility error");
  for (int i = 1; i <= kCategoryCount; ++i) {
    const DayLimit& limit = days[static_cast<size_t>(i)];
    FUZZ_CHECK(limit.days >= 0 && limit.days <= 365, "days " + std::to_string(limit.days));
    if (static_cast<size_t>(i) > lines) {
      FUZZ_CHECK(limit.days == 0 && !limit.suspect, "days without a line");
    }
  }

  // Every line end CR LF: a CR before each LF that had none.
  TextFile crlf(kCategoryFile, replaced(replaced(bytes, "\r\n", "\n"), "\n", "\r\n"));
  CategoryTable crlf_table;
  ExpiryDays crlf_days{};
  FUZZ_CHECK(read_categories(crlf.dir(), crlf_table) == DoorError::kNone && same(crlf_table, table),
             "door: another table with CR LF line ends");
  FUZZ_CHECK(read_expiry_days(crlf.dir(), &crlf_days) == UtilityError::kNone && crlf_days == days,
             "utility: other days with CR LF line ends");

  TextFile failing(kCategoryFile, bytes);
  failing.fail_read(1 + fail_at % 3);
  CategoryTable failed_table;
  const DoorError door = read_categories(failing.dir(), failed_table);
  FUZZ_CHECK(door == (failing.failed() ? DoorError::kCategory : DoorError::kNone),
             "door: a failed read");
  failing.fail_read(1 + fail_at % 3);
  ExpiryDays failed_days{};
  const UtilityError utility = read_expiry_days(failing.dir(), &failed_days);
  FUZZ_CHECK(utility == (failing.failed() ? UtilityError::kCategory : UtilityError::kNone),
             "utility: a failed read");
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zobek::fuzz::check_as_is_and_across_a_chunk(data, size, zobek::fuzz::check);
  return 0;
}
