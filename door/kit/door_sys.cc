// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/door_sys.h"

namespace zobek {

namespace {

constexpr size_t kLines = 20;

enum Line : size_t {
  kNode = 3,
  kFullName = 9,
  kMinutes = 18,
  kGraphics = 19,
  kUserRecord = 25,
  kAlias = 35,
};

}  // namespace

bool parse_door_sys(std::string_view bytes, NameChoice name, DropFileCaller* caller) {
  const auto lines = drop_file_lines(bytes);
  if (lines.size() <= kUserRecord || !drop_file_number(lines[kUserRecord], &caller->user_record)) {
    caller->user_record = 0;
  }
  if (lines.size() < kLines) return false;
  int minutes = 0;
  if (!drop_file_number(lines[kNode], &caller->node) ||
      !drop_file_number(lines[kMinutes], &minutes)) {
    return false;
  }
  caller->minutes_left = clamp_minutes(minutes);
  std::string graphics = drop_file_text(lines[kGraphics]);
  caller->ansi = graphics == "GR" || graphics == "gr";
  caller->name = drop_file_name(lines[kFullName]);
  if (name == NameChoice::kHandle && lines.size() > kAlias) {
    std::string alias = drop_file_name(lines[kAlias]);
    if (!alias.empty()) caller->name = alias;
  }
  return !caller->name.empty();
}

}  // namespace zobek
