// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/blanks.h"

#include <string>

namespace zobek {

void show_blanks(Kit& kit, int x, int y, int n) {
  kit.goto_xy(x, y);
  kit.display_macros(std::string(static_cast<size_t>(n > 0 ? n : 0), ' '));
}

}  // namespace zobek
