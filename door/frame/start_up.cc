// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/frame/start_up.h"

#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

// In the order they are tested; the first missing one is reported.
constexpr DoorError kNeededFiles[] = {
    DoorError::kMainScreen, DoorError::kViewCard, DoorError::kMessageCard,  DoorError::kAdCard,
    DoorError::kCategory,   DoorError::kPeople,   DoorError::kInstructions,
};

}  // namespace

DoorError check_files(const DoorDir& dir, FileFailure* failure) {
  for (const DoorError e : kNeededFiles) {
    if (!dir.file_exists(door_error_file(e), failure)) return e;
  }
  return DoorError::kNone;
}

bool offer_janitor(DoorSession& s) {
  Kit& kit = s.kit;
  kit.clear_screen();
  kit.goto_xy(19, 12);
  kit.display_macros("@X0FDo you wish to sign on as the @X0EJANITOR@X0F? [Y/N]");
  // A Y typed before the question appeared must not answer it.
  drop_type_ahead(kit);
  const uint8_t answer = wait_for_answer(kit, "YN");
  // A session that ended during the wait gives false, whatever the answer holds.
  return !kit.session_over() && answer == 'Y';
}

}  // namespace zobek
