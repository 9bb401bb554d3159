// SPDX-License-Identifier: GPL-2.0-or-later
// The text of the door's files on its way into a web page or the feed, on
// any bytes a caller may have typed into an ad.
//
// Properties: the result is UTF-8 with no byte that could become markup
// (no "<", ">", quote or apostrophe, every "&" a character reference) and
// no control byte; every letter and digit of the bytes outside colour
// codes comes through, in its order; text that already is UTF-8 is escaped
// by the same rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/markup_checks.h"
#include "utility/web/web_text.h"

namespace zobek::fuzz {
namespace {

bool alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letters and digits of text outside "&...;" references.
std::string alnum_outside_references(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      const size_t end = text.find(';', i);
      if (end != std::string_view::npos) i = end;
      continue;
    }
    if (alnum(text[i])) out.push_back(text[i]);
  }
  return out;
}

// The letters and digits of bytes outside colour codes.
std::string alnum_outside_codes(std::string_view bytes) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '@' && i + 3 < bytes.size() && bytes[i + 1] == 'X' && hex(bytes[i + 2]) &&
        hex(bytes[i + 3])) {
      i += 3;
      continue;
    }
    if (alnum(bytes[i])) out.push_back(bytes[i]);
  }
  return out;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = web_text(bytes);
  check_escaped_text(text);
  FUZZ_CHECK(alnum_outside_references(text) == alnum_outside_codes(bytes),
             "letters of " + shown(bytes) + " became " + shown(text));
  if (valid_utf8(bytes)) check_escaped_text(escape_utf8(bytes));
  return 0;
}
