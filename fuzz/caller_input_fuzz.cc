// The decoder of the caller's bytes into the door's keys, on any bytes a
// terminal may send, split at places taken from the input (split_input.h).
//
// Properties: the same keys however the bytes are split, down to one byte
// a read; Enter is one 13 whichever line end the terminal sends (CR, CR LF,
// CR NUL, LF), so no 10 ever reaches the door; no 255 either, which the
// kit uses for "no key in time"; every other byte is a key of its own, in
// its order.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "door/kit/caller_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/split_input.h"

namespace zobek::fuzz {
namespace {

std::string keys_of(const std::deque<uint8_t>& keys) {
  return std::string(keys.begin(), keys.end());
}

// The bytes without line ends and 255s, and the keys without Enter: the
// rest must be the same.
std::string without_line_ends(std::string_view bytes) {
  std::string out;
  bool after_cr = false;
  for (char c : bytes) {
    const bool pad = after_cr && (c == '\n' || c == '\0');
    after_cr = c == '\r';
    if (pad || c == '\r' || c == '\n' || static_cast<uint8_t>(c) == 255) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const SplitInput in = split_input(data, size);

  std::deque<uint8_t> whole, cut, bytewise;
  CallerInput().feed(in.stream, &whole);
  CallerInput cut_input, bytewise_input;
  for (std::string_view piece : in.pieces) cut_input.feed(piece, &cut);
  for (char c : in.stream) bytewise_input.feed(std::string_view(&c, 1), &bytewise);
  FUZZ_CHECK(cut == whole, "cut: " + shown(keys_of(cut)) + " / whole: " + shown(keys_of(whole)));
  FUZZ_CHECK(bytewise == whole,
             "one byte a read: " + shown(keys_of(bytewise)) + " / whole: " + shown(keys_of(whole)));
  std::string other_keys;
  for (uint8_t k : whole) {
    FUZZ_CHECK(k != 255 && k != '\n', "key " + std::to_string(k) + " in " + shown(keys_of(whole)));
    if (k != '\r') other_keys.push_back(static_cast<char>(k));
  }
  FUZZ_CHECK(other_keys == without_line_ends(in.stream),
             "keys " + shown(keys_of(whole)) + " of " + shown(in.stream));
  return 0;
}
