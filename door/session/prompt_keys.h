// SPDX-License-Identifier: GPL-2.0-or-later
// The key waits every prompt of the door shares: throwing away keys typed
// ahead before a prompt, and waiting for the next key while counting the
// silent waits of 30 seconds in a row. The menu, the questions of the
// screens and the field editor all wait through next_key.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/kit/kit.h"

namespace zobek {

// Every key wait of the door lasts this long; a wait that returns
// kNoKey is one silent wait.
constexpr int32_t kKeyWaitMs = 30000;
constexpr uint8_t kNoKey = 255;
// Six silent waits in a row (three minutes) end a prompt or an input.
constexpr int kPromptWaits = 6;

// Drops every key that is waiting, until none is or the session is over.
void drop_type_ahead(Kit& kit);

struct KeyWait {
  enum Kind {
    kKey,      // a key came: `key`
    kSilence,  // max_waits silent waits came in a row
    kOver,     // the session is over
  };
  Kind kind = kOver;
  uint8_t key = 0;
  // A NUL from the caller comes with one more character, read here and
  // given as `follower`; most prompts ignore both.
  uint8_t follower = 0;
};

// Waits for the next key. idle_count counts the silent waits in a row and
// belongs to the caller's prompt: it starts at 1, every silent wait adds
// one, and a key sets it back to 1. When a silent wait finds idle_count at
// max_waits the result is kSilence. The 227 of an ended session is no key.
KeyWait next_key(Kit& kit, int& idle_count, int max_waits);

// Waits for one of the upper-case letters in `answers` (keys are compared
// after upper_case_char; other keys are ignored, a 0 and the key after it
// are dropped). Returns the letter, or 0 when max_waits silent waits came in
// a row or the session ended first. Keys typed ahead are not dropped here.
uint8_t wait_for_answer(Kit& kit, std::string_view answers, int max_waits = kPromptWaits);

}  // namespace zobek
