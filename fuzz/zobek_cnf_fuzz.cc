// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEK.CNF as the door reads it (the board's name) and as the utility
// reads it (the message expiry), on any bytes. Input: one byte that places
// the file across the readers' chunk and picks a read that fails, then the
// file.
//
// Properties: the lines are the lines the sysop wrote, wherever a chunk
// ends; the door takes line 2 (at most 80 characters) and wants three
// lines, the utility takes the day limit of line 4 (0..365, the number its
// digits form, as the file has always been read; a limit whose digits come
// in more than one run is suspect) and wants four;
// a failing read gives each program its error, never another value.
#include <algorithm>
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

// The digits of the first 128 characters as a number, 365 at most; and
// whether they come in more than one run.
int digits_value(std::string_view text, bool* broken) {
  int value = 0, runs = 0;
  bool in_run = false;
  for (char c : text.substr(0, 128)) {
    const bool digit = c >= '0' && c <= '9';
    if (digit && !in_run) ++runs;
    in_run = digit;
    if (digit) value = std::min(365, value * 10 + (c - '0'));
  }
  *broken = runs > 1;
  return value;
}

void check(std::string_view bytes, uint8_t fail_at) {
  check_text_reader(bytes);
  const std::vector<std::string> lines = reference_lines(bytes);

  TextFile file(kConfigFile, bytes);
  std::string bbs_name;
  const DoorError door = read_config(file.dir(), bbs_name);
  FUZZ_CHECK((door == DoorError::kNone) == (lines.size() >= 3),
             "door: " + std::to_string(lines.size()) + " lines");
  if (door == DoorError::kNone) {
    FUZZ_CHECK(bbs_name == lines[1].substr(0, 80), "board name \"" + shown(bbs_name) + "\"");
  } else {
    FUZZ_CHECK(door == DoorError::kConfig && bbs_name.empty(), "door error");
  }
  DayLimit days(-1);
  const UtilityError utility = read_utility_config(file.dir(), &days);
  FUZZ_CHECK((utility == UtilityError::kNone) == (lines.size() >= 4),
             "utility: " + std::to_string(lines.size()) + " lines");
  if (utility == UtilityError::kNone) {
    bool broken = false;
    FUZZ_CHECK(days.days == digits_value(lines[3], &broken) && (!broken || days.suspect),
               "expiry " + std::to_string(days.days) + " of \"" + shown(lines[3]) + "\"");
  }

  // The same with one read failing.
  TextFile failing(kConfigFile, bytes);
  failing.fail_read(1 + fail_at % 3);
  std::string name_on_failure;
  const DoorError door_on_failure = read_config(failing.dir(), name_on_failure);
  if (failing.failed()) {
    FUZZ_CHECK(door_on_failure == DoorError::kConfig && name_on_failure.empty(),
               "door: a failed read gave the board name \"" + shown(name_on_failure) + "\"");
  } else {
    FUZZ_CHECK(door_on_failure == door && name_on_failure == bbs_name, "door: another result");
  }
  failing.fail_read(1 + fail_at % 3);
  DayLimit days_on_failure(-1);
  const UtilityError utility_on_failure = read_utility_config(failing.dir(), &days_on_failure);
  if (failing.failed()) {
    FUZZ_CHECK(utility_on_failure == UtilityError::kConfig,
               "utility: a failed read gave an expiry of " +
                   std::to_string(days_on_failure.days));
  } else {
    FUZZ_CHECK(utility_on_failure == utility && days_on_failure == days, "utility: another result");
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zobek::fuzz::check_as_is_and_across_a_chunk(data, size, zobek::fuzz::check);
  return 0;
}
