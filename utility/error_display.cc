#include "utility/error_display.h"

#include <string>

#include "shared/text.h"

namespace zobek {

void show_error(UtilityConsole& console, uint8_t code, int error_ad) {
  int column = 0;
  std::string text;
  switch (code) {
    case kConfigError:
      column = 18;
      text = "\033[1;5;31mCONFIGURE FILE ERROR!! PLEASE CHECK .CNF FILE!";
      break;
    case kAdFileError:
      column = 24;
      text = "\033[1;5;31mAD" + two_digits(error_ad) + ".DAT ERROR! PLEASE CHECK FILE!!";
      break;
    case kCategoryError:
      column = 19;
      text = "\033[1;5;31mCATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE!";
      break;
    case kDeltrkError:
      column = 20;
      text = "\033[1;5;31mDELTRK.DAT FILE ERROR!! PLEASE CHECK FILE!";
      break;
    case kMessFileError:
      column = 21;
      text = "\033[1;5;31mMESS.DAT FILE ERROR!! PLEASE CHECK FILE!";
      break;
    case kMessNameError:
      column = 19;
      text = "\033[1;5;31mMESSNAME.DAT FILE ERROR!! PLEASE CHECK FILE!";
      break;
    default:
      break;
  }
  if (!text.empty()) {
    console.move_to(column, 16);
    console.write(text);
    console.report(text);
  }
  console.write("\033[0m");
  console.delay_ms(5000);
}

}  // namespace zobek
