// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/error_display.h"

#include <string>

#include "utility/compact/ansi_codes.h"
#include "utility/compact/panel_layout.h"

namespace zobek {

void show_error(UtilityConsole& console, UtilityError code, int error_ad) {
  const UtilityErrorMessage message = utility_error_message(code, error_ad);
  if (!message.text.empty()) {
    // The colour code is part of the line, so report() receives it too.
    const std::string line = kPanelErrorColour + message.text;
    console.move_to(message.x, kPanelMessageRow);
    console.write(line);
    console.report(line);
  }
  console.write(ansi::kReset);
  console.delay_ms(5000);
}

}  // namespace zobek
