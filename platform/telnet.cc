// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/telnet.h"

namespace zobek {

namespace {

constexpr uint8_t kSe = 240;
constexpr uint8_t kSb = 250;
constexpr uint8_t kWill = 251;
constexpr uint8_t kWont = 252;
constexpr uint8_t kDo = 253;
constexpr uint8_t kDont = 254;

constexpr uint8_t kBinary = 0;
constexpr uint8_t kEcho = 1;
constexpr uint8_t kSuppressGoAhead = 3;
constexpr uint8_t kWindowSize = 31;

constexpr uint8_t kCr = 13;
constexpr uint8_t kNul = 0;

// The door draws every character the caller sees itself, in full-screen
// fields, so it echoes (the client must not) and runs without go-aheads;
// binary keeps the CP437 and UTF-8 bytes whole.
bool door_agrees(uint8_t option) {
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}

// A client that echoes locally would garble the fields, so its echo is
// refused; the window size it may send is harmless and dropped.
bool client_agrees(uint8_t option) {
  return option == kSuppressGoAhead || option == kBinary || option == kWindowSize;
}

void reply(uint8_t verb, uint8_t option, std::string* answer) {
  answer->push_back(static_cast<char>(kTelnetIac));
  answer->push_back(static_cast<char>(verb));
  answer->push_back(static_cast<char>(option));
}

}  // namespace

// A board that hands a telnet caller to a door has already offered echo and
// suppress-go-ahead; the filter starts from that state, so the client's
// acknowledgements of them are not answered again.
TelnetFilter::TelnetFilter() {
  door_will_[kEcho] = true;
  door_will_[kSuppressGoAhead] = true;
}

void TelnetFilter::feed(std::string_view bytes, std::string* data, std::string* answer) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Plain data goes over in whole runs: a burst of keys costs a scan, not
    // a step of the state machine per byte.
    if (state_ == State::kData) {
      size_t end = i;
      while (end < bytes.size() && static_cast<uint8_t>(bytes[end]) != kTelnetIac &&
             static_cast<uint8_t>(bytes[end]) != kCr) {
        ++end;
      }
      data->append(bytes.substr(i, end - i));
      if (end == bytes.size()) break;
      i = end;
    }
    const char c = bytes[i];
    const uint8_t b = static_cast<uint8_t>(c);
    switch (state_) {
      case State::kCr:
        state_ = State::kData;
        if (b == kNul) break;
        [[fallthrough]];
      case State::kData:
        if (b == kTelnetIac) {
          state_ = State::kIac;
        } else {
          data->push_back(c);
          if (b == kCr) state_ = State::kCr;
        }
        break;
      case State::kIac:
        if (b == kTelnetIac) {
          data->push_back(c);
          state_ = State::kData;
        } else if (b >= kWill) {
          verb_ = b;
          state_ = State::kOption;
        } else if (b == kSb) {
          state_ = State::kSub;
          sub_bytes_ = 0;
        } else {
          state_ = State::kData;  // NOP, GA, AYT, break and the like
        }
        break;
      case State::kOption:
        command(verb_, b, answer);
        state_ = State::kData;
        break;
      case State::kSub:
        if (sub_bytes_ == kMaxSubnegotiation) {
          // No IAC SE in sight: from this byte on the bytes are the
          // caller's again.
          state_ = State::kData;
          feed(std::string_view(&c, 1), data, answer);
          break;
        }
        ++sub_bytes_;
        if (b == kTelnetIac) state_ = State::kSubIac;
        break;
      case State::kSubIac:
        // IAC SE ends it; IAC IAC is a 255 inside it. A client that forgot
        // the SE gets its command taken as the end of the subnegotiation.
        if (b == kSe || b == kTelnetIac) {
          state_ = b == kSe ? State::kData : State::kSub;
        } else if (b >= kWill) {
          verb_ = b;
          state_ = State::kOption;
        } else {
          state_ = State::kData;
        }
        break;
    }
  }
}

void TelnetFilter::command(uint8_t verb, uint8_t option, std::string* answer) {
  switch (verb) {
    case kDo:
      if (door_will_[option]) return;
      if (door_agrees(option)) {
        door_will_[option] = true;
        reply(kWill, option, answer);
      } else if (!door_refused_[option]) {
        door_refused_[option] = true;
        reply(kWont, option, answer);
      }
      return;
    case kDont:
      if (!door_will_[option]) return;
      door_will_[option] = false;
      reply(kWont, option, answer);
      return;
    case kWill:
      if (client_will_[option]) return;
      if (client_agrees(option)) {
        client_will_[option] = true;
        reply(kDo, option, answer);
      } else if (!client_refused_[option]) {
        client_refused_[option] = true;
        reply(kDont, option, answer);
      }
      return;
    case kWont:
      if (!client_will_[option]) return;
      client_will_[option] = false;
      reply(kDont, option, answer);
      return;
  }
}

std::string TelnetFilter::escape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    out.push_back(c);
    if (static_cast<uint8_t>(c) == kTelnetIac) out.push_back(c);
  }
  return out;
}

}  // namespace zobek
