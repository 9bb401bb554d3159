// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's keys on the local terminal, read as a key script
// (key_script.h).
//
// Properties: each escape sequence is one key 255 and no byte of it is a
// key; the Escape key is 27; a 227 never reaches the door, which would read
// it as the session's end, and is 255 too; DEL is Backspace; every other
// byte is a key of its own, in its order; the keys are the same however the
// terminal's reads cut the bytes, down to one byte a read.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "door/kit/local_keys.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/key_script.h"

namespace zobek::fuzz {
namespace {

std::string expected_keys(const KeyScript& script) {
  std::string keys;
  for (const KeyEvent& e : script.events) {
    if (e.kind == KeyEvent::kDropped) continue;
    if (e.kind == KeyEvent::kEscape) {
      keys.push_back(27);
    } else if (e.kind == KeyEvent::kSequence || e.byte == 227) {
      keys.push_back(static_cast<char>(kKitKey));
    } else {
      keys.push_back(e.byte == 127 ? '\b' : static_cast<char>(e.byte));
    }
  }
  return keys;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const KeyScript script = build_key_script(data, size, std::string("\r\n\x01\x7f\xff\xe3", 6));
  LocalKeys whole;
  const std::deque<uint8_t> keys = check_decoded(script, whole, expected_keys(script));
  for (uint8_t k : keys) FUZZ_CHECK(k != 227 && k != 127, "key " + std::to_string(k));
  return 0;
}
