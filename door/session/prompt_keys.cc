// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/prompt_keys.h"

#include "shared/text.h"

namespace zobek {

void drop_type_ahead(Kit& kit) {
  while (!kit.session_over() && kit.key_ready()) kit.get_key();
}

KeyWait next_key(Kit& kit, int& idle_count, int max_waits) {
  while (!kit.session_over()) {
    const uint8_t key = kit.get_key_timed(kKeyWaitMs);
    if (key == kNoKey) {
      // Tested before the increment: from 1 with max_waits 6, five silent waits raise the count to
      // 6 and the sixth returns kSilence.
      if (idle_count >= max_waits) return {KeyWait::kSilence};
      ++idle_count;
      continue;
    }
    idle_count = 1;
    if (kit.session_over()) break;
    KeyWait wait{KeyWait::kKey, key};
    if (key == 0) wait.follower = kit.get_key();
    return wait;
  }
  return {KeyWait::kOver};
}

uint8_t wait_for_answer(Kit& kit, std::string_view answers, int max_waits) {
  int idle_count = 1;
  for (;;) {
    const KeyWait wait = next_key(kit, idle_count, max_waits);
    if (wait.kind != KeyWait::kKey) return 0;
    if (wait.key == 0) continue;
    const uint8_t upper = upper_case_char(wait.key);
    if (answers.find(static_cast<char>(upper)) != std::string_view::npos) return upper;
  }
}

}  // namespace zobek
