/*
 * Puts one coloured line on the panel and passes the same line to the console's report before the
 * reset and the pause.
 */
#include "utility/error_display.h"

#include <string>

namespace zobek {

void show_error(UtilityConsole& console, UtilityError code, int error_ad) {
  const UtilityErrorMessage message = utility_error_message(code, error_ad);
  if (!message.text.empty()) {
    const std::string line = "\033[1;5;31m" + message.text;
    console.move_to(message.x, 16);
    console.write(line);
    console.report(line);
  }
  console.write("\033[0m");
  console.delay_ms(5000);
}

}  // namespace zobek
