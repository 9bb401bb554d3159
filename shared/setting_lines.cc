// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/setting_lines.h"

#include "shared/text.h"

namespace zobek {

namespace {

std::string trimmed(std::string_view s) {
  std::string t(s);
  trim_left(t);
  trim_right(t);
  return t;
}

}  // namespace

std::vector<SettingLine> setting_lines(std::string_view text) {
  std::vector<SettingLine> lines;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    SettingLine l;
    l.number = number;
    l.content = trimmed(line);
    if (l.content.empty()) continue;
    const size_t eq = l.content.find('=');
    l.has_value = eq != std::string::npos;
    if (l.has_value) {
      l.name = trimmed(std::string_view(l.content).substr(0, eq));
      l.value = trimmed(std::string_view(l.content).substr(eq + 1));
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

}  // namespace zobek
