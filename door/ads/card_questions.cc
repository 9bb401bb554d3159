#include "door/ads/card_questions.h"

#include "door/ads/ad_card.h"
#include "door/ads/ad_files.h"
#include "door/ads/card_layout.h"
#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

constexpr const char* kConfirmPrompt = "@X0AS ave  @X0FE dit  @X0CA bort";
constexpr CardPlace kConfirmPlace{28, kCardPromptRow};
constexpr int kConfirmWidth = 20;

void show_confirm_prompt(Kit& kit) {
  kit.goto_xy(kConfirmPlace.x, kConfirmPlace.y);
  kit.display_macros(kConfirmPrompt);
}

}  // namespace

void confirm_ad(DoorSession& s, AdRecord& ad) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  s.error_number = DoorError::kNone;
  show_confirm_prompt(kit);
  for (;;) {
    const uint8_t answer = wait_for_answer(kit, "SAE");
    if (answer == 'S') {
      s.error_number = write_ad(s.dir, ad);
      if (s.error_number != DoorError::kNone) s.error_category = ad.category;
      return;
    }
    if (answer != 'E') return;  // A, silence, or the session is over
    show_blanks(kit, kConfirmPlace.x, kConfirmPlace.y, kConfirmWidth);
    edit_ad_card(s, ad, false);
    show_confirm_prompt(kit);
  }
}

bool confirm_delete(DoorSession& s) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  kit.goto_xy(23, kCardPromptRow);
  kit.display_macros("@X0E    Delete this AD? [Y/N]     ");
  kit.goto_xy(48, kCardPromptRow);
  const uint8_t answer = wait_for_answer(kit, "YN");
  return answer == 'Y' && !kit.session_over();
}

}  // namespace zobek
