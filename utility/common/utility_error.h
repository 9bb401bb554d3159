// The utility's error codes and their messages. A code travels as a value
// from the reader or pass that failed up to the run sequence, which shows
// its message on the progress panel (error_display.h). The numbers are those
// the sysop sees and reads about in the docs; they never change. They are
// the utility's own: the door numbers its errors differently (DoorError).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace zobek {

enum class UtilityError : uint8_t {
  kNone = 0,
  kConfig = 1,         // ZOBEK.CNF missing, shorter than four lines, unreadable
  kAdFile = 2,         // an ad file could not be compacted; the pass says which
  kCategory = 3,       // CATEGORY.DAT missing or unreadable
  kDeletionFlags = 4,  // DELTRK.DAT could not be read, created or written
  kMessFile = 5,       // MESS.DAT could not be compacted
  kMessNameFile = 6,   // MESSNAME.DAT could not be rebuilt
};

// The line of an error on the message row of the panel: its column and its
// text, without colour. error_ad is the number (1..20) of the ad file that
// kAdFile names. kNone and unknown codes give {0, ""}.
struct UtilityErrorMessage {
  int x;
  std::string text;
};
UtilityErrorMessage utility_error_message(UtilityError e, int error_ad);

// For test failures: "UtilityError 5".
std::ostream& operator<<(std::ostream& os, UtilityError e);

}  // namespace zobek
