// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/door32_sys.h"

namespace zobek {

namespace {

constexpr size_t kLines = 11;

// Positions count from 0; the line at index 3 is not used.
enum Line : size_t {
  kCommType = 0,
  kHandle = 1,
  kBaud = 2,
  kUserRecord = 4,
  kRealName = 5,
  kAlias = 6,
  kSecurity = 7,
  kMinutes = 8,
  kEmulation = 9,
  kNode = 10,
};

bool has_ansi(int emulation) { return emulation == 1 || emulation == 3 || emulation == 4; }

}  // namespace

bool parse_door32_sys(std::string_view bytes, NameChoice name, DropFileCaller* caller) {
  const auto lines = drop_file_lines(bytes);
  // The user record comes first, for the kit's message about a bad file.
  if (lines.size() <= kUserRecord || !drop_file_number(lines[kUserRecord], &caller->user_record)) {
    caller->user_record = 0;
  }
  if (lines.size() < kLines) return false;
  int baud = 0;
  int security = 0;
  int minutes = 0;
  int emulation = 0;
  if (!drop_file_number(lines[kCommType], &caller->comm_type) ||
      !drop_file_number(lines[kHandle], &caller->handle) ||
      !drop_file_number(lines[kBaud], &baud) ||
      !drop_file_number(lines[kUserRecord], &caller->user_record) ||
      !drop_file_number(lines[kSecurity], &security) ||
      !drop_file_number(lines[kMinutes], &minutes) ||
      !drop_file_number(lines[kEmulation], &emulation) ||
      !drop_file_number(lines[kNode], &caller->node)) {
    return false;
  }
  caller->minutes_left = clamp_minutes(minutes);
  caller->ansi = has_ansi(emulation);
  caller->name = drop_file_name(lines[name == NameChoice::kHandle ? kAlias : kRealName]);
  return !caller->name.empty();
}

}  // namespace zobek
