// ZOBEK.CNF as the door reads it (the board's name) and as the utility
// reads it (the message expiry), on any bytes. Input: one byte that places
// the file across the readers' chunk and picks a read that fails, then the
// file.
//
// Properties: the lines are the lines the sysop wrote, wherever a chunk
// ends; the door takes line 2 (at most 80 characters) and wants three
// lines, the utility takes the day limit of line 4 (0..365) and wants four;
// a failing read gives each program its error, never another value.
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
  int days = -1;
  const UtilityError utility = read_utility_config(file.dir(), &days);
  FUZZ_CHECK((utility == UtilityError::kNone) == (lines.size() >= 4),
             "utility: " + std::to_string(lines.size()) + " lines");
  if (utility == UtilityError::kNone) {
    FUZZ_CHECK(days >= 0 && days <= 365 && days == day_limit_of_text(lines[3]),
               "expiry " + std::to_string(days) + " of \"" + shown(lines[3]) + "\"");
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
  int days_on_failure = -1;
  const UtilityError utility_on_failure = read_utility_config(failing.dir(), &days_on_failure);
  if (failing.failed()) {
    FUZZ_CHECK(utility_on_failure == UtilityError::kConfig,
               "utility: a failed read gave an expiry of " + std::to_string(days_on_failure));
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
