// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/kit_dates.h"

#include <string_view>

#include "shared/setting_lines.h"
#include "shared/text.h"

namespace zobek {

bool read_kit_date_format(const DoorDir& dir, const std::string& file, DateFormat* format,
                          std::string* error) {
  *format = DateFormat::kMdy;
  // A relative path is taken in the door directory.
  const std::string path = !file.empty() && file[0] == '/' ? file : dir.root() + "/" + file;
  const size_t slash = path.rfind('/');
  const DoorDir folder(path.substr(0, slash == 0 ? 1 : slash), &dir.fs());
  const std::string name = path.substr(slash + 1);
  std::string text;
  FileFailure failure;
  if (name.empty() || !folder.exists(name)) return true;
  if (!folder.read_all(name, &text, &failure)) {
    *error = "The kit configuration cannot be read: " + failure.text();
    return false;
  }
  return parse_kit_date_format(text, file, format, error);
}

bool parse_kit_date_format(std::string_view text, const std::string& file, DateFormat* format,
                           std::string* error) {
  *format = DateFormat::kMdy;
  for (const SettingLine& line : setting_lines(text)) {
    if (!line.has_value || !same_ignoring_case(line.name, "date_format")) continue;
    if (!parse_date_format(line.value, format)) {
      std::string shown;
      for (char c : line.value.substr(0, 16)) shown += (c >= 32 && c < 127) ? c : '?';
      *error = "Kit configuration " + file + ", line " + text_of_number(line.number) +
               ": date_format must be mdy, dmy or ymd, not \"" + shown + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace zobek
