#include "door/frame/start_up.h"

#include "door/ads/prompt_keys.h"
#include "shared/records.h"

namespace zobek {

namespace {

struct NeededFile {
  const char* name;
  uint8_t error;
};

// In the order they are tested; the first missing one is reported.
constexpr NeededFile kNeededFiles[] = {
    {"ADM.SCR", 7},     {"ADCRDV.SCR", 8}, {"ADCRDM.SCR", 9}, {"ADCRD.SCR", 10},
    {kCategoryFile, 4}, {kPeopleFile, 2},  {"INST.SCR", 11},
};

}  // namespace

void check_files(const DoorDir& dir, uint8_t& error_number) {
  error_number = 0;
  for (const NeededFile& f : kNeededFiles) {
    if (!dir.file_exists(f.name)) {
      error_number = f.error;
      return;
    }
  }
}

bool offer_janitor(DoorSession& s) {
  Kit& kit = s.kit;
  kit.clear_screen();
  kit.goto_xy(19, 12);
  kit.display_macros("@X0FDo you wish to sign on as the @X0EJANITOR@X0F? [Y/N]");
  drop_type_ahead(kit);
  const uint8_t answer = wait_for_answer(kit, "YN");
  return !kit.session_over() && answer == 'Y';
}

}  // namespace zobek
