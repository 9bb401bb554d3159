// The key handling every prompt of the ad screens shares: throwing away keys
// typed ahead before a prompt, and waiting for one of a few answer letters
// while counting the silent waits of 30 seconds. Used by the field editor,
// the ad card's questions and the ad flows.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/frame/door_session.h"

namespace zobek {

// Every key wait of the door lasts this long; a wait that returns
// kNoKey is one silent wait.
constexpr int32_t kKeyWaitMs = 30000;
constexpr uint8_t kNoKey = 255;
// Six silent waits in a row (three minutes) end a prompt or an input.
constexpr int kPromptWaits = 6;

// Drops every key that is waiting, until none is or the session is over.
void drop_type_ahead(Kit& kit);

// Waits for one of the upper-case letters in `answers` (keys are compared
// after upper_case_char; other keys are ignored, a 0 and the key after it
// are dropped). Returns the letter, or 0 when max_waits silent waits came in
// a row or the session ended first. Keys typed ahead are not dropped here.
uint8_t wait_for_answer(Kit& kit, std::string_view answers, int max_waits = kPromptWaits);

}  // namespace zobek
