#include "door/kit/caller_input.h"

namespace zobek {

namespace {
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kNul = 0;
constexpr uint8_t kNoKey = 255;
}  // namespace

void CallerInput::feed(std::string_view bytes, std::deque<uint8_t>* keys) {
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    if (after_cr_) {
      after_cr_ = false;
      if (b == kLf || b == kNul) continue;
    }
    if (b == kNoKey) continue;
    if (b == kCr) {
      after_cr_ = true;
      keys->push_back(kCr);
    } else if (b == kLf) {
      keys->push_back(kCr);
    } else {
      keys->push_back(b);
    }
  }
}

}  // namespace zobek
