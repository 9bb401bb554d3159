// The menu loop of the main screen and the instructions screen. Each menu
// key runs one feature to its end; the feature hands the main screen back.
#include <cstdint>

#include "door/ads/place_ad.h"
#include "door/ads/prompt_keys.h"
#include "door/frame/main_screen.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr const char* kInstructionsFile = "INST.SCR";
// Ten silent waits in a row (five minutes) end the instructions screen.
constexpr int kInstructionWaits = 10;

void run_menu_key(DoorSession& s, uint8_t key) {
  switch (key) {
    case 'P':
      place_ad(s);
      break;
    case 'M':
      if (s.messages_waiting) {
        // Reading the waiting messages (read_messages) is started from here.
      }
      break;
    case 'I':
      show_instructions(s);
      break;
    case 'R':
      draw_main_menu(s, true);
      break;
    default:
      // V (view ads), E (edit an ad) and D (delete an ad) are not offered
      // yet; every other key means nothing here.
      break;
  }
}

}  // namespace

void main_menu(DoorSession& s) {
  Kit& kit = s.kit;
  s.error_number = 0;
  drop_type_ahead(kit);
  draw_main_menu(s, true);
  uint8_t last = ' ';
  int idle_count = 1;
  while (!kit.session_over() && last != 'Q' && s.error_number == 0) {
    const uint8_t key = kit.get_key_timed(kKeyWaitMs);
    if (key == kNoKey) {
      // Three minutes without a key end the menu as Q does.
      if (idle_count < kPromptWaits) {
        ++idle_count;
      } else {
        last = 'Q';
      }
    } else {
      last = upper_case_char(key);
      idle_count = 1;
      if (last == 0) {
        // A NUL from the caller comes with one more character; it does
        // nothing but take part in the test for Q.
        if (!kit.session_over()) last = kit.get_key();
      } else {
        run_menu_key(s, last);
      }
    }
    // Keys typed while a feature ran are dropped; the last of them still
    // counts for the test for Q.
    while (!kit.session_over() && kit.key_ready()) last = kit.get_key();
  }
  kit.display_macros("@X0B");
}

void show_instructions(DoorSession& s) {
  Kit& kit = s.kit;
  kit.display_file(kInstructionsFile);
  int idle_count = 1;
  while (!kit.session_over()) {
    const uint8_t key = kit.get_key_timed(kKeyWaitMs);
    if (key == kNoKey) {
      if (idle_count >= kInstructionWaits) break;
      ++idle_count;
      continue;
    }
    if (key == 0 && !kit.session_over()) kit.get_key();
    break;
  }
  draw_main_menu(s, true);
}

}  // namespace zobek
