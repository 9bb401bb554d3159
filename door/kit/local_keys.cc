// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/local_keys.h"

namespace zobek {

namespace {
constexpr uint8_t kEsc = 27;
constexpr uint8_t kDel = 127;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kSessionOverKey = 227;
}  // namespace

void LocalKeys::keys_of_events(std::deque<uint8_t>* keys) {
  for (const EscapeEvent& event : events_) {
    if (event.kind == EscapeEvent::kEscape) {
      keys->push_back(kEsc);
    } else if (event.kind == EscapeEvent::kSequence || event.byte == kSessionOverKey) {
      keys->push_back(kKitKey);
    } else if (event.byte == kDel) {
      keys->push_back(kBackspace);
    } else {
      keys->push_back(event.byte);
    }
  }
  // Left in place, these events would be reported again by the next feed or pause.
  events_.clear();
}

void LocalKeys::feed(std::string_view bytes, std::deque<uint8_t>* keys) {
  for (char c : bytes) parser_.feed(static_cast<uint8_t>(c), &events_);
  keys_of_events(keys);
}

void LocalKeys::pause(std::deque<uint8_t>* keys) {
  parser_.pause(&events_);
  keys_of_events(keys);
}

}  // namespace zobek
