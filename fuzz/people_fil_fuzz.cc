// SPDX-License-Identifier: GPL-2.0-or-later
// PEOPLE.FIL, the janitor list, as the door reads it. Input: one byte that
// places the file across the reader's chunk and picks a read that fails,
// the caller's name up to a NUL, then the file.
//
// Properties: the caller is listed exactly when one of the file's first ten
// lines is his name (at most 80 characters) in any letter case, wherever a
// chunk ends; the answer is the same for his name in upper or lower case; a
// read that fails is error 2 and lists nobody.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/frame/config_files.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/text_files.h"
#include "shared/records.h"

namespace zobek::fuzz {
namespace {

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

void check(std::string_view bytes, const std::string& caller, uint8_t fail_at) {
  const std::vector<std::string> lines = reference_lines(bytes);
  const std::string wanted = upper(caller.substr(0, 80));
  bool expected = false;
  for (size_t i = 0; i < std::min<size_t>(lines.size(), 10); ++i) {
    expected = expected || upper(lines[i]) == wanted;
  }
  for (const std::string& name : {caller, upper(caller), lower(caller)}) {
    TextFile file(kPeopleFile, bytes);
    bool listed = !expected;
    FUZZ_CHECK(check_janitor_list(file.dir(), name, listed) == DoorError::kNone, "error");
    FUZZ_CHECK(listed == expected, "\"" + shown(name) + "\" listed: " + std::to_string(listed));
  }
  TextFile failing(kPeopleFile, bytes);
  failing.fail_read(1 + fail_at % 3);
  bool listed = true;
  const DoorError error = check_janitor_list(failing.dir(), caller, listed);
  if (failing.failed()) {
    FUZZ_CHECK(error == DoorError::kPeople && !listed, "a failed read");
  } else {
    FUZZ_CHECK(error == DoorError::kNone && listed == expected, "another result");
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek::fuzz;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t nul = rest.find('\0');
  const std::string caller(rest.substr(0, nul));
  const std::string_view bytes = nul == std::string_view::npos ? "" : rest.substr(nul + 1);
  check(bytes, caller, data[0]);
  check(across_a_chunk(bytes, data[0]), caller, data[0] >> 3);
  return 0;
}
