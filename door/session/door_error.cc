// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/door_error.h"

#include <iterator>

#include "shared/caller_file.h"
#include "shared/records.h"

namespace zobek {

namespace {

// Indexed by error number: the screen's line and the file it names.
struct ErrorEntry {
  DoorErrorMessage message;
  const char* file;
};
constexpr ErrorEntry kErrors[] = {
    {{0, ""}, ""},
    {{17, "@X0CCONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!"}, kConfigFile},
    {{18, "@X0CPEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, kPeopleFile},
    {{17, ""}, "ADnn.dat"},
    {{17, "@X0CCATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, kCategoryFile},
    {{17, "@X0CMESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, kMessageFile},
    {{15, "@X0CMESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, kMessageNameFile},
    {{18, "@X0CADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"}, "ADM.SCR"},
    {{16, "@X0CADCRDV.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, "ADCRDV.SCR"},
    {{16, "@X0CADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, "ADCRDM.SCR"},
    {{17, "@X0CADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"}, "ADCRD.SCR"},
    {{17, "@X0CINST.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, "INST.SCR"},
    {{16, "@X0CDELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, kDeletionFlagsFile},
    {{16, "@X0CCALLERS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"}, kCallerFile},
};
// Catches a missing or surplus entry, but not two in the wrong order.
static_assert(std::size(kErrors) == kLastDoorError + 1);

// A number past the table gets entry 0, with empty texts, instead of a read beyond the end.
const ErrorEntry& entry_of(DoorError e) {
  const auto n = static_cast<uint8_t>(e);
  return n > kLastDoorError ? kErrors[0] : kErrors[n];
}

}  // namespace

DoorErrorMessage door_error_message(DoorError e) { return entry_of(e).message; }

std::string door_error_file(DoorError e, int category) {
  // Outside 1..kCategoryCount the table's general "ADnn.dat" is returned.
  if (e == DoorError::kAdFile && category >= 1 && category <= kCategoryCount) {
    return ad_file_name(category);
  }
  return entry_of(e).file;
}

// Cast to int so that the number is printed, not a character with that code.
std::ostream& operator<<(std::ostream& os, DoorError e) {
  return os << "DoorError " << static_cast<int>(e);
}

}  // namespace zobek
