// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/frame/closing_screens.h"

#include <string>

#include "shared/text.h"

namespace zobek {

namespace {

constexpr int kErrorRow = 11;
constexpr int kErrorReturningRow = 13;
constexpr int32_t kClosingPauseMs = 5000;

void show_ad_file_error(DoorSession& s) {
  Kit& kit = s.kit;
  kit.display_macros("@X0CADS DATABASE # ");
  // Pads the number to two digits, so category 3 shows as 03.
  if (s.error_category < 10) kit.display_macros("0");
  kit.display_macros(text_of_number(s.error_category));
  kit.display_macros(" ERROR! PLEASE NOTIFY SYSOP!");
}

}  // namespace

void show_returning(DoorSession& s, int row) {
  Kit& kit = s.kit;
  const int n = static_cast<int>(s.bbs_name.size());
  const int length = 20 + n;  // "Returning you to... " and the name
  // Names of up to 60 characters share the row. A name of 10 makes 30 characters, which start at
  // column (80 - 30) / 2 + 1 = 26.
  if (length <= 80) {
    kit.goto_xy((80 - length) / 2 + 1, row);
    kit.display_macros("@X0EReturning you to...@X0C " + s.bbs_name);
  } else {
    // Column 31 centres the 20 visible characters of the text with four dots. The name below
    // starts at column 1 at the earliest, because read_config cuts it to 80 characters.
    kit.goto_xy(31, row);
    kit.display_macros("@X0EReturning you to....@X0C ");
    kit.goto_xy((80 - n) / 2 + 1, row + 1);
    kit.display_macros(s.bbs_name);
  }
}

void show_error_screen(DoorSession& s, DoorError n) {
  Kit& kit = s.kit;
  kit.clear_screen();
  if (n != DoorError::kNone && static_cast<uint8_t>(n) <= kLastDoorError) {
    const DoorErrorMessage message = door_error_message(n);
    kit.goto_xy(message.x, kErrorRow);
    if (n == DoorError::kAdFile) {
      show_ad_file_error(s);
    } else {
      kit.display_macros(message.text);
    }
  }
  show_returning(s, kErrorReturningRow);
  kit.delay_ms(kClosingPauseMs);
  kit.display_macros("@X01");
  kit.clear_screen();
}

std::string door_error_line(const DoorSession& s) {
  const std::string detail = s.error_detail.empty() ? "no more is known" : s.error_detail;
  return "zobek: error " + text_of_number(static_cast<uint8_t>(s.error_number)) + ": " + detail;
}

void show_unavailable(Kit& kit, Unavailable why) {
  const UnavailableLine& line = why == Unavailable::kTidyingUp ? kTidyingUpLine
                                : why == Unavailable::kNoLock  ? kNoLockLine
                                                               : kNameTooLongLine;
  // The ANSI test has not run yet: only a caller the BBS knows to have ANSI
  // gets the placed line.
  const bool ansi = kit.caller_has_ansi();
  if (ansi) {
    kit.clear_screen();
    kit.goto_xy(line.x, line.y);
  } else {
    kit.display("\r\n");
  }
  kit.display_macros(line.text);
  if (!ansi) kit.display("\r\n");
  kit.delay_ms(kClosingPauseMs);
  if (ansi) kit.clear_screen();
  kit.display_macros("@X0B");
}

}  // namespace zobek
