// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/drop_file.h"

#include <algorithm>

#include "shared/caller_name.h"
#include "shared/text.h"

namespace zobek {

// The views point into bytes, whose buffer must outlive them.
std::vector<std::string_view> drop_file_lines(std::string_view bytes) {
  size_t eof = bytes.find('\x1a');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string_view> lines;
  size_t pos = 0;
  // Blank lines are kept, so positions hold: "a\n\nb" gives three lines, while a final LF adds
  // none.
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

bool drop_file_number(std::string_view line, int* out) {
  std::string text = drop_file_text(line);
  bool negative = false;
  size_t i = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  // Refuses a lone sign or blank field; nine digits, at most 999999999, fit a 32-bit int.
  if (i == text.size() || text.size() - i > 9) return false;
  int n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  *out = negative ? -n : n;
  return true;
}

std::string drop_file_text(std::string_view line) {
  std::string text(line);
  trim_left(text);
  trim_right(text);
  return text;
}

std::string drop_file_name(std::string_view line) { return clean_caller_name(line); }

// 0 becomes 1, 2000 becomes 1440.
int clamp_minutes(int minutes) { return std::clamp(minutes, 1, 1440); }

}  // namespace zobek
