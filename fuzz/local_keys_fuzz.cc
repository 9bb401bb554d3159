// The sysop's keys on the local terminal. The input is read as keys a
// terminal sends in one read: plain bytes, and bytes that stand for a
// whole escape sequence (CSI with parameters, SS3, the Linux console's
// F-keys, an Escape key, a sequence cut short by the end of the read); the
// target builds the read and the keys it must give side by side.
//
// Properties: each escape sequence is one key 255 and none of its bytes is
// a key; the Escape key is 27; a 227 never reaches the door, which would
// read it as the session's end; DEL is Backspace; every other byte is a key
// of its own, in its order.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "door/kit/local_keys.h"
#include "fuzz/fuzz_check.h"

namespace zobek::fuzz {
namespace {

constexpr uint8_t kCsi = 0xF0, kSs3 = 0xF1, kConsoleF = 0xF2, kCutShort = 0xF3;

struct Read {
  std::string bytes;
  std::string keys;
};

Read build(const uint8_t* data, size_t size) {
  Read r;
  const char sequence_key = static_cast<char>(255);
  size_t i = 0;
  auto next = [&] { return i < size ? data[i++] : uint8_t{0}; };
  while (i < size) {
    const uint8_t t = next();
    if (t == kCsi) {
      r.bytes += "\x1b[";
      const int params = next() % 4;
      for (int n = params; n > 0; --n) r.bytes.push_back(static_cast<char>(0x30 + next() % 16));
      // ESC "[[" opens the console's F-keys, not a sequence ending in "[".
      const char final_byte = static_cast<char>(0x40 + next() % 63);
      r.bytes.push_back(params == 0 && final_byte == '[' ? 'A' : final_byte);
      r.keys.push_back(sequence_key);
    } else if (t == kSs3) {
      r.bytes += "\x1bO";
      r.bytes.push_back(static_cast<char>(0x40 + next() % 63));
      r.keys.push_back(sequence_key);
    } else if (t == kConsoleF) {
      r.bytes += "\x1b[[";
      r.bytes.push_back(static_cast<char>('A' + next() % 5));
      r.keys.push_back(sequence_key);
    } else if (t == kCutShort) {
      // Only at the end of the read.
      r.bytes += "\x1b[1;";
      r.keys.push_back(sequence_key);
      break;
    } else if (t == 27) {
      // The Escape key, then a key that opens no sequence.
      r.bytes += "\x1bx";
      r.keys += "\x1bx";
    } else {
      r.bytes.push_back(static_cast<char>(t));
      r.keys.push_back(t == 227 ? sequence_key : t == 127 ? '\b' : static_cast<char>(t));
    }
  }
  return r;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const Read read = build(data, size);
  std::deque<uint8_t> keys;
  decode_local_keys(read.bytes, &keys);
  const std::string got(keys.begin(), keys.end());
  FUZZ_CHECK(got == read.keys,
             "keys " + shown(got) + " of " + shown(read.bytes) + "\nexpected " + shown(read.keys));
  // Whatever the bytes, the door never sees the session's end from them.
  std::deque<uint8_t> raw;
  decode_local_keys(std::string_view(reinterpret_cast<const char*>(data), size), &raw);
  for (uint8_t k : raw) FUZZ_CHECK(k != 227 && k != 127, "key " + std::to_string(k));
  return 0;
}
