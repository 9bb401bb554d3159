// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/caller_input.h"

#include <algorithm>
#include <string_view>

namespace zobek {

namespace {
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kNul = 0;
constexpr uint8_t kDel = 127;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kNoKey = 255;

// The editing key a sequence stands for; kNoCharacterKey for any other.
uint8_t editing_key(const EscapeEvent& event) {
  if (event.introducer != '[' && event.introducer != 'O') return kNoCharacterKey;
  switch (event.final_byte) {
    case 'D':
      return kLeftKey;
    case 'C':
      return kRightKey;
    case 'H':
      return kHomeKey;
    case 'F':
      return kEndKey;
    case '~':
      break;
    default:
      return kNoCharacterKey;
  }
  // VT220 and the Linux console: ESC "[" n "~", with or without modifiers.
  const std::string_view n(event.parameters.data(),
                           std::min(event.parameters.size(), event.parameters.find(';')));
  if (n == "1" || n == "7") return kHomeKey;
  if (n == "4" || n == "8") return kEndKey;
  if (n == "3") return kDeleteKey;
  if (n == "5") return kPageUpKey;
  return kNoCharacterKey;
}

}  // namespace

void CallerInput::key_of(const EscapeEvent& event, std::deque<uint8_t>* keys) {
  switch (event.kind) {
    case EscapeEvent::kEscape:
      keys->push_back(kEsc);
      return;
    case EscapeEvent::kSequence:
      if (event.cursor_report(&report_row_, &report_col_)) {
        have_report_ = true;
        keys->push_back(kNoCharacterKey);
      } else {
        keys->push_back(editing_key(event));
      }
      return;
    case EscapeEvent::kByte:
      break;
  }
  const uint8_t b = event.byte;
  if (b == kCr) {
    after_cr_ = true;
    keys->push_back(kCr);
  } else if (b == kLf) {
    keys->push_back(kCr);
  } else if (b == kDel) {
    keys->push_back(kBackspace);
  } else {
    keys->push_back(b);
  }
}

void CallerInput::feed(std::string_view bytes, std::deque<uint8_t>* keys) {
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (after_cr_) {
      // Cleared before the test, so one partner at most is swallowed: CR LF LF gives two 13s.
      after_cr_ = false;
      if (b == kLf || b == kNul) continue;
    }
    if (b == kNoKey) continue;
    events_.clear();
    parser_.feed(b, &events_);
    for (const EscapeEvent& event : events_) key_of(event, keys);
  }
}

void CallerInput::pause(std::deque<uint8_t>* keys) {
  events_.clear();
  parser_.pause(&events_);
  for (const EscapeEvent& event : events_) key_of(event, keys);
}

bool CallerInput::take_cursor_report(int* row, int* col) {
  if (!have_report_) return false;
  have_report_ = false;
  *row = report_row_;
  *col = report_col_;
  return true;
}

}  // namespace zobek
