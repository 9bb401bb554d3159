#include "door/frame/start_up.h"

#include "door/session/prompt_keys.h"
#include "shared/records.h"

namespace zobek {

namespace {

struct NeededFile {
  const char* name;
  DoorError error;
};

// In the order they are tested; the first missing one is reported.
constexpr NeededFile kNeededFiles[] = {
    {"ADM.SCR", DoorError::kMainScreen},     {"ADCRDV.SCR", DoorError::kViewCard},
    {"ADCRDM.SCR", DoorError::kMessageCard}, {"ADCRD.SCR", DoorError::kAdCard},
    {kCategoryFile, DoorError::kCategory},   {kPeopleFile, DoorError::kPeople},
    {"INST.SCR", DoorError::kInstructions},
};

}  // namespace

DoorError check_files(const DoorDir& dir, FileFailure* failure) {
  for (const NeededFile& f : kNeededFiles) {
    if (!dir.file_exists(f.name, failure)) return f.error;
  }
  return DoorError::kNone;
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
