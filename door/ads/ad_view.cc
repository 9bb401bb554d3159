// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/ad_view.h"

#include <string>

#include "door/ads/ad_card.h"
#include "door/ads/ad_files.h"
#include "door/ads/browse_list.h"
#include "door/ads/card_layout.h"
#include "door/ads/card_questions.h"
#include "door/messages/leave_message.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "door/session/session_log.h"
#include "shared/caller_name.h"
#include "shared/text.h"

namespace zobek {

namespace {

// Ten silent waits in a row (five minutes) end the ad view.
constexpr int kViewWaits = 10;

enum class Viewer { kSeller, kJanitor, kCaller };

Viewer viewer_of(const DoorSession& s, const AdRecord& ad) {
  // A janitor looking at his own ad is its seller here.
  if (same_caller(ad.seller, s.kit.caller_name())) return Viewer::kSeller;
  return s.janitor_mode ? Viewer::kJanitor : Viewer::kCaller;
}

const CardPrompt& prompt_of(Viewer viewer) {
  switch (viewer) {
    case Viewer::kSeller:
      return kSellerViewPrompt;
    case Viewer::kJanitor:
      return kJanitorViewPrompt;
    case Viewer::kCaller:
      break;
  }
  return kCallerViewPrompt;
}

void show_card(DoorSession& s, const AdRecord& ad, const CardPrompt& prompt) {
  s.kit.display_file(kViewCardScreen);
  draw_ad_card(s, ad);
  show_card_prompt(s.kit, prompt);
}

// A text of 4 characters in a width of 10 gets six dots from x + 4. The early return also keeps
// the unsigned width - size from wrapping round to a huge count.
void dots_behind(Kit& kit, int x, int y, const std::string& text, size_t width) {
  if (text.size() >= width) return;
  kit.goto_xy(x + static_cast<int>(text.size()), y);
  kit.display_macros(std::string(width - text.size(), '.'));
}

void edit_on_card(DoorSession& s, AdRecord& ad) {
  blank_card_prompt(s.kit, kSellerViewPrompt);
  show_card_placeholders(s, ad);
  // The card is already on display; passing true would load another screen over it and wipe the
  // dots just drawn.
  edit_ad_card(s, ad, false);
  // Stored in place: the record number comes from the search.
  confirm_ad(s, ad);
}

}  // namespace

void show_ad_view(DoorSession& s, AdRecord& ad, int category) {
  Kit& kit = s.kit;
  const Viewer viewer = viewer_of(s, ad);
  const CardPrompt& prompt = prompt_of(viewer);
  show_card(s, ad, prompt);
  drop_type_ahead(kit);
  int idle_count = 1;
  bool done = false;
  while (!done) {
    const KeyWait wait = next_key(kit, idle_count, kViewWaits);
    if (wait.kind != KeyWait::kKey) break;
    if (wait.key == 0) continue;
    const uint8_t key = upper_case_char(wait.key);
    if (key == 'Q') {
      done = true;
    } else if (key == 'E' && viewer == Viewer::kSeller) {
      edit_on_card(s, ad);
      done = true;
    } else if (key == 'D' && viewer != Viewer::kCaller) {
      delete_shown_ad(s, ad);
      done = true;
    } else if (key == 'L' && viewer != Viewer::kSeller) {
      leave_message(s, ad);
      // A session that ended or timed out while the message was written closes the view; otherwise
      // the message has used the screen, so card and prompt are drawn afresh.
      if (s.input_timed_out || kit.session_over()) {
        done = true;
      } else {
        show_card(s, ad, prompt);
        drop_type_ahead(kit);
        idle_count = 1;
      }
    }
  }
  // The order matters: the screen file comes first, the category list goes onto it, and the lit
  // number is painted over its entry in that list.
  kit.display_file("ADM.SCR");
  draw_category_list(s);
  mark_category(s, category, true);
  draw_title_rows(s);
}

void delete_shown_ad(DoorSession& s, AdRecord& ad) {
  if (!confirm_delete(s)) return;
  ad.deleted = 1;
  s.deletion_flags[ad.category] = 1;
  // The flag reaches DELTRK.DAT before the ad is marked, so that no end of
  // the session (a kill, a lock not granted at the end) leaves a deleted
  // ad without its flag. A merge that fails keeps the flag in the node's
  // own file for the utility, and the end of the session tries again.
  if (save_deletion_flags(s.dir, s.loaded_deletion_flags, s.deletion_flags) == DoorError::kNone) {
    s.loaded_deletion_flags[ad.category] = 1;
  }
  // Only a failure is recorded: a message that failed to store from the same
  // view keeps its error, so the session still ends with it.
  FileFailure failure;
  const DoorError e = write_ad(s.data_files(), ad, &failure);
  if (e == DoorError::kNone) {
    log_ad_deleted(s, ad);
    return;
  }
  s.error_number = e;
  s.error_detail = failure.text();
  s.error_category = ad.category;
}

void show_card_placeholders(DoorSession& s, const AdRecord& ad) {
  Kit& kit = s.kit;
  kit.display_macros("@X0F");
  dots_behind(kit, kCardTitle.x, kCardTitle.y, ad.title, kAdTitleWidth);
  dots_behind(kit, kCardPhone.x, kCardPhone.y, ad.phone, kAdPhoneWidth);
  dots_behind(kit, kCardExtra.x, kCardExtra.y, ad.extra, kAdExtraWidth);
  dots_behind(kit, kCardPrice.x, kCardPrice.y, ad.price, kAdPriceWidth);
  for (int i = 1; i <= static_cast<int>(kAdDescriptionLines); ++i) {
    dots_behind(kit, kCardDescriptionX, kCardDescriptionRow + i,
                ad.description[static_cast<size_t>(i - 1)], kAdDescriptionWidth);
  }
}

}  // namespace zobek
