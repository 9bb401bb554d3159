// The utility's error codes and their messages. A code travels from the
// reader or pass that failed up to the run sequence, which shows it at row 16
// of the progress panel for five seconds.
#pragma once

#include <cstdint>

#include "utility/utility_console.h"

namespace zobek {

enum UtilityError : uint8_t {
  kNoError = 0,
  kConfigError = 1,    // ZOBEK.CNF missing, shorter than four lines, unreadable
  kAdFileError = 2,    // an ad file (error_ad) could not be compacted
  kCategoryError = 3,  // CATEGORY.DAT missing or unreadable
  kDeltrkError = 4,    // DELTRK.DAT could not be read, created or written
  kMessFileError = 5,  // MESS.DAT could not be compacted
  kMessNameError = 6,  // MESSNAME.DAT could not be rebuilt
};

// Writes the code's message in blinking bright red at its column of row 16
// (error_ad is the ad file number of code 2), resets the colours and waits
// 5000 ms. A code outside 1..6 only resets the colours and waits.
void show_error(UtilityConsole& console, uint8_t code, int error_ad);

}  // namespace zobek
