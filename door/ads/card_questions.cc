// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/card_questions.h"

#include "door/ads/ad_card.h"
#include "door/ads/ad_files.h"
#include "door/ads/card_layout.h"
#include "door/session/prompt_keys.h"
#include "door/session/session_log.h"
#include "door/session/stored_notice.h"

namespace zobek {

void confirm_ad(DoorSession& s, AdRecord& ad) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  s.error_number = DoorError::kNone;
  show_card_prompt(kit, kSaveEditAbortPrompt);
  for (;;) {
    const uint8_t answer = wait_for_answer(kit, "SAE");
    if (answer == 'S') {
      const bool placed = ad.record_no < 0;
      FileFailure failure;
      s.error_number = write_ad(s.data_files(), ad, &failure);
      s.error_detail = failure.text();
      if (s.error_number != DoorError::kNone) {
        s.error_category = ad.category;
      } else {
        log_ad_stored(s, ad, placed);
        show_stored_notice(kit, kCardPromptRow, kSaveEditAbortPrompt.blank_x,
                           kSaveEditAbortPrompt.blank_width, "Your ad is saved in ",
                           s.categories[ad.category].name, ".");
      }
      return;
    }
    if (answer != 'E') return;  // A, silence, or the session is over
    blank_card_prompt(kit, kSaveEditAbortPrompt);
    edit_ad_card(s, ad, false);
    show_card_prompt(kit, kSaveEditAbortPrompt);
  }
}

bool confirm_delete(DoorSession& s) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  show_card_prompt(kit, kDeleteQuestion);
  kit.goto_xy(kDeleteAnswerX, kCardPromptRow);
  const uint8_t answer = wait_for_answer(kit, "YN");
  // A Y does not count once the session has ended.
  return answer == 'Y' && !kit.session_over();
}

}  // namespace zobek
