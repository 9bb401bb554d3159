// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/utility_error.h"

#include "shared/text.h"

namespace zobek {

// The columns centre each text on an 80-column row: the 40 characters of the MESS.DAT message
// start at column 21, with 20 free on either side.
UtilityErrorMessage utility_error_message(UtilityError e, int error_ad) {
  switch (e) {
    case UtilityError::kConfig:
      return {18, "CONFIGURE FILE ERROR!! PLEASE CHECK .CNF FILE!"};
    case UtilityError::kAdFile:
      return {24, "AD" + two_digits(error_ad) + ".DAT ERROR! PLEASE CHECK FILE!!"};
    case UtilityError::kCategory:
      return {19, "CATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE!"};
    case UtilityError::kDeletionFlags:
      return {20, "DELTRK.DAT FILE ERROR!! PLEASE CHECK FILE!"};
    case UtilityError::kMessFile:
      return {21, "MESS.DAT FILE ERROR!! PLEASE CHECK FILE!"};
    case UtilityError::kMessNameFile:
      return {19, "MESSNAME.DAT FILE ERROR!! PLEASE CHECK FILE!"};
    case UtilityError::kNone:
      break;
  }
  return {0, ""};
}

std::string utility_error_line(UtilityError e, const FileFailure& detail) {
  return "zobekutl: error " + text_of_number(static_cast<uint8_t>(e)) + ": " +
         (detail.failed() ? detail.text() : "no more is known");
}

std::ostream& operator<<(std::ostream& os, UtilityError e) {
  // Without the cast a uint8_t would be streamed as a character, not as digits.
  return os << "UtilityError " << static_cast<int>(e);
}

}  // namespace zobek
