// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a settings file of "name = value" lines, as the kit
// configuration writes them and the utility reads its date_format from it:
// lines ended by LF or CR LF, "#" starting a comment that runs to the end
// of its line, blanks around names and values not counting, blank lines
// passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zobek {

struct SettingLine {
  int number = 0;          // 1-based, blank lines counted
  std::string content;     // without its comment and the blanks around it; never empty
  bool has_value = false;  // it holds an "="
  std::string name;        // before the first "=", blanks cut, as typed
  std::string value;       // behind it, blanks cut
};

std::vector<SettingLine> setting_lines(std::string_view text);

}  // namespace zobek
