// SPDX-License-Identifier: GPL-2.0-or-later
// The utility's error codes and their messages. A code travels as a value
// from the reader or pass that failed up to the run sequence, which shows
// its message on the progress panel (error_display.h); beside it travels a
// FileFailure with the file, the step and the system's reason, which the
// run sequence gives the sysop as one line on standard error. The numbers
// are those the sysop sees and reads about in the docs; they never change.
// They are the utility's own: the door numbers its errors differently
// (DoorError).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "shared/file_failure.h"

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

// The sysop's line for an error: "zobekutl: error 5: " and the detail
// ("/opt/bbs/doors/zobek/MESS.DAT: write: No space left on device").
std::string utility_error_line(UtilityError e, const FileFailure& detail);

// For test failures: "UtilityError 5".
std::ostream& operator<<(std::ostream& os, UtilityError e);

}  // namespace zobek
