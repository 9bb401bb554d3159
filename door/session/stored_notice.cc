// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/stored_notice.h"

#include <string>

#include "door/session/blanks.h"

namespace zobek {

void show_stored_notice(Kit& kit, int row, int blank_x, int blank_width, std::string_view lead,
                        std::string_view data, std::string_view tail) {
  show_blanks(kit, blank_x, row, blank_width);
  const int length = static_cast<int>(lead.size() + data.size() + tail.size());
  kit.goto_xy(length >= 80 ? 1 : (80 - length) / 2 + 1, row);
  kit.display_macros(std::string(kStoredNoticeColour) + std::string(lead) +
                     kStoredNoticeDataColour);
  kit.display(data);
  kit.display_macros(std::string(kStoredNoticeColour) + std::string(tail));
  kit.delay_ms(kStoredNoticeMs);
}

}  // namespace zobek
