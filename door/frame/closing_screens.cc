#include "door/frame/closing_screens.h"

#include <string>

#include "shared/text.h"

namespace zobek {

namespace {

constexpr int kErrorRow = 11;
constexpr int kErrorReturningRow = 13;
constexpr int32_t kClosingPauseMs = 5000;
constexpr uint8_t kAdFileError = 3;

struct ErrorScreen {
  int x;
  const char* message;
};

// Indexed by error number; error 3 is built from its pieces.
constexpr ErrorScreen kErrorScreens[] = {
    {0, ""},
    {17, "@X0CCONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {18, "@X0CPEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {17, ""},
    {17, "@X0CCATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {17, "@X0CMESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {15, "@X0CMESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {18, "@X0CADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {16, "@X0CADCRDV.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {16, "@X0CADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {17, "@X0CADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {17, "@X0CINST.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {16, "@X0CDELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
};
constexpr uint8_t kLastError = 12;

void show_ad_file_error(DoorSession& s) {
  Kit& kit = s.kit;
  kit.display_macros("@X0CADS DATABASE # ");
  if (s.error_category < 10) kit.display_macros("0");
  kit.display_macros(text_of_number(s.error_category));
  kit.display_macros(" ERROR! PLEASE NOTIFY SYSOP!");
}

}  // namespace

void show_returning(DoorSession& s, int row) {
  Kit& kit = s.kit;
  const int n = static_cast<int>(s.bbs_name.size());
  const int length = 20 + n;  // "Returning you to... " and the name
  if (length <= 80) {
    kit.goto_xy((80 - length) / 2 + 1, row);
    kit.display_macros("@X0EReturning you to...@X0C " + s.bbs_name);
  } else {
    kit.goto_xy(31, row);
    kit.display_macros("@X0EReturning you to....@X0C ");
    kit.goto_xy((80 - n) / 2 + 1, row + 1);
    kit.display_macros(s.bbs_name);
  }
}

void show_error_screen(DoorSession& s, uint8_t n) {
  Kit& kit = s.kit;
  kit.clear_screen();
  if (n >= 1 && n <= kLastError) {
    kit.goto_xy(kErrorScreens[n].x, kErrorRow);
    if (n == kAdFileError) {
      show_ad_file_error(s);
    } else {
      kit.display_macros(kErrorScreens[n].message);
    }
  }
  show_returning(s, kErrorReturningRow);
  kit.delay_ms(kClosingPauseMs);
  kit.display_macros("@X01");
  kit.clear_screen();
}

}  // namespace zobek
