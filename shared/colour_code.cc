// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/colour_code.h"

namespace zobek {
namespace {

int upper_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int colour_code_at(std::string_view text, size_t pos) {
  // The length test runs first, keeping every index within the text.
  if (pos + 4 > text.size() || text[pos] != '@' || text[pos + 1] != 'X') return -1;
  const int background = upper_hex(text[pos + 2]);
  const int foreground = upper_hex(text[pos + 3]);
  if (background < 0 || foreground < 0) return -1;
  // "@X1F" gives 1 * 16 + 15 = 31.
  return background * 16 + foreground;
}

}  // namespace zobek
