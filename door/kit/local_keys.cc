#include "door/kit/local_keys.h"

namespace zobek {

namespace {
constexpr uint8_t kEsc = 27;
constexpr uint8_t kDel = 127;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kSessionOverKey = 227;

bool parameter_or_intermediate(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
}  // namespace

void decode_local_keys(std::string_view bytes, std::deque<uint8_t>* keys) {
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t b = static_cast<uint8_t>(bytes[i++]);
    if (b == kEsc && i < bytes.size() && (bytes[i] == '[' || bytes[i] == 'O')) {
      ++i;
      // The Linux console's F1 to F5 are ESC "[[" and a letter.
      if (bytes[i - 1] == '[' && i < bytes.size() && bytes[i] == '[') ++i;
      while (i < bytes.size() && parameter_or_intermediate(static_cast<uint8_t>(bytes[i]))) ++i;
      // The final byte; a sequence cut short by the end of the read is
      // still one key.
      if (i < bytes.size()) ++i;
      keys->push_back(kKitKey);
    } else if (b == kSessionOverKey) {
      keys->push_back(kKitKey);
    } else if (b == kDel) {
      keys->push_back(kBackspace);
    } else {
      keys->push_back(b);
    }
  }
}

}  // namespace zobek
