// SPDX-License-Identifier: GPL-2.0-or-later
// Each menu key runs one feature to its end; the feature hands the main
// screen back.
#include "door/frame/main_menu.h"

#include <cstdint>

#include "door/ads/edit_delete_ad.h"
#include "door/ads/place_ad.h"
#include "door/ads/view_ads.h"
#include "door/messages/read_messages.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr const char* kInstructionsFile = "INST.SCR";
// Ten silent waits in a row (five minutes) end the instructions screen.
constexpr int kInstructionWaits = 10;

void run_menu_key(DoorSession& s, uint8_t key) {
  switch (key) {
    case 'V':
      view_ads(s);
      // The view leaves the main screen without its menu texts.
      draw_main_menu(s, false);
      break;
    case 'P':
      place_ad(s);
      break;
    case 'E':
      edit_ad(s);
      break;
    case 'D':
      delete_ad(s);
      break;
    case 'M':
      if (s.messages_waiting) read_messages(s);
      break;
    case 'I':
      show_instructions(s);
      break;
    case 'R':
      draw_main_menu(s, true);
      break;
    default:
      // Every other key means nothing here.
      break;
  }
}

}  // namespace

MenuEnd main_menu(DoorSession& s) {
  Kit& kit = s.kit;
  s.error_number = DoorError::kNone;
  drop_type_ahead(kit);
  draw_main_menu(s, true);
  uint8_t last = ' ';
  bool silence = false;
  int idle_count = 1;
  while (!kit.session_over() && last != 'Q' && s.error_number == DoorError::kNone) {
    const KeyWait wait = next_key(kit, idle_count, kPromptWaits);
    if (wait.kind == KeyWait::kSilence) {
      // Three minutes without a key end the menu as Q does.
      last = 'Q';
      silence = true;
    } else if (wait.kind == KeyWait::kKey && wait.key == 0) {
      // A NUL from the caller comes with one more character; it does
      // nothing but take part in the test for Q.
      last = wait.follower;
    } else if (wait.kind == KeyWait::kKey) {
      last = upper_case_char(wait.key);
      run_menu_key(s, last);
    }
    // Keys typed while a feature ran are dropped; the last of them still
    // counts for the test for Q.
    while (!kit.session_over() && kit.key_ready()) last = kit.get_key();
  }
  kit.display_macros("@X0B");
  if (kit.session_over() || s.error_number != DoorError::kNone) return MenuEnd::kOther;
  return silence ? MenuEnd::kSilence : MenuEnd::kQuit;
}

void show_instructions(DoorSession& s) {
  Kit& kit = s.kit;
  kit.display_file(kInstructionsFile);
  int idle_count = 1;
  // Any key or five silent minutes end the screen.
  next_key(kit, idle_count, kInstructionWaits);
  draw_main_menu(s, true);
}

}  // namespace zobek
