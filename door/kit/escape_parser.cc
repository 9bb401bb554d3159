// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/escape_parser.h"

namespace zobek {

namespace {

constexpr uint8_t kEsc = 27;

bool continues(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool ends(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// A decimal number of one to four digits.
bool number_of(const std::string& text, int* n) {
  if (text.empty() || text.size() > 4) return false;
  *n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    *n = *n * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool EscapeEvent::cursor_report(int* row, int* col) const {
  if (kind != kSequence || introducer != '[' || final_byte != 'R') return false;
  const size_t semicolon = parameters.find(';');
  if (semicolon == std::string::npos) return false;
  // Both numbers, or neither: a sequence that is no report must not change
  // a report the caller keeps from before.
  int r = 0, c = 0;
  if (!number_of(parameters.substr(0, semicolon), &r) ||
      !number_of(parameters.substr(semicolon + 1), &c)) {
    return false;
  }
  *row = r;
  *col = c;
  return true;
}

void EscapeParser::begin(State state, char introducer) {
  state_ = state;
  sequence_ = EscapeEvent{EscapeEvent::kSequence};
  sequence_.introducer = introducer;
  length_ = 2;
}

void EscapeParser::take(uint8_t b, bool final_byte, std::vector<EscapeEvent>* events) {
  ++length_;
  if (length_ > kMaxSequence) {
    // Too long to be a key: the rest is swallowed up to its final byte.
    state_ = final_byte ? State::kGround : State::kDropping;
    return;
  }
  if (!final_byte) {
    sequence_.parameters.push_back(static_cast<char>(b));
    return;
  }
  sequence_.final_byte = b;
  events->push_back(std::move(sequence_));
  state_ = State::kGround;
}

void EscapeParser::cut(std::vector<EscapeEvent>* events) {
  if (state_ != State::kDropping) events->push_back(std::move(sequence_));
  state_ = State::kGround;
}

void EscapeParser::feed(uint8_t b, std::vector<EscapeEvent>* events) {
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      if (b == '[') return begin(State::kCsi, '[');
      if (b == 'O') return begin(State::kSs3, 'O');
      events->push_back(EscapeEvent{EscapeEvent::kEscape});
      state_ = State::kGround;
      break;
    case State::kCsi:
      // The Linux console's F1 to F5: ESC "[[" and a letter.
      if (b == '[' && length_ == 2) {
        state_ = State::kLinux;
        sequence_.introducer = 'L';
        ++length_;
        return;
      }
      [[fallthrough]];
    case State::kSs3:
    case State::kDropping:
      if (continues(b)) return take(b, false, events);
      if (ends(b)) return take(b, true, events);
      cut(events);
      break;
    case State::kLinux:
      if (ends(b)) return take(b, true, events);
      cut(events);
      break;
  }
  // In the ground state, or a byte that ended what came before it.
  if (b == kEsc) {
    state_ = State::kEscape;
    length_ = 1;
    return;
  }
  events->push_back(EscapeEvent{EscapeEvent::kByte, b});
}

void EscapeParser::pause(std::vector<EscapeEvent>* events) {
  if (state_ != State::kEscape) return;
  events->push_back(EscapeEvent{EscapeEvent::kEscape});
  state_ = State::kGround;
}

}  // namespace zobek
