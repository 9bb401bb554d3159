// SPDX-License-Identifier: GPL-2.0-or-later
// The colour-code translation on any text a sysop's screen file or a data
// file may hold, cut into texts at places taken from the input
// (split_input.h), as the door sends one text after another.
//
// Properties: without ANSI every code is removed and nothing else changes;
// with ANSI each code becomes its colour's sequence (@X00 nothing, @XFF the
// colour @X00 remembered, also from an earlier text) and nothing else
// changes; cutting the texts anywhere but inside a code changes nothing;
// the macro expansion leaves a text without macros as it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/kit/colour_codes.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/split_input.h"

namespace zobek::fuzz {
namespace {

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code at text[at], or -1. Codes never overlap: none of "X" and the
// hex digits is an "@".
int code_at(std::string_view text, size_t at) {
  if (at + 4 > text.size() || text[at] != '@' || text[at + 1] != 'X') return -1;
  const int b = hex(text[at + 2]), f = hex(text[at + 3]);
  return b < 0 || f < 0 ? -1 : b * 16 + f;
}

// What the texts must become, with the colour memory of the terminal.
std::string expected(const std::vector<std::string_view>& texts, bool ansi) {
  std::string out;
  uint8_t current = 0x07, saved = 0x07;
  for (std::string_view text : texts) {
    for (size_t i = 0; i < text.size();) {
      const int code = code_at(text, i);
      if (code < 0) {
        out.push_back(text[i++]);
        continue;
      }
      i += 4;
      if (code == 0x00) {
        saved = current;
        continue;
      }
      current = code == 0xFF ? saved : static_cast<uint8_t>(code);
      if (ansi) out += ansi_colour(current);
    }
  }
  return out;
}

std::string translated(const std::vector<std::string_view>& texts, bool ansi) {
  ColourTranslator t;
  std::string out;
  for (std::string_view text : texts) t.translate(text, ansi, &out);
  return out;
}

void check_sequence(uint8_t code) {
  const std::string s = ansi_colour(code);
  FUZZ_CHECK(s.size() >= 4 && s.compare(0, 3, "\x1b[0") == 0 && s.back() == 'm',
             "colour " + std::to_string(code) + ": " + shown(s));
  for (size_t i = 3; i + 1 < s.size(); ++i) {
    FUZZ_CHECK(s[i] == ';' || (s[i] >= '0' && s[i] <= '9'), "colour sequence " + shown(s));
  }
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const SplitInput in = split_input(data, size);
  if (size > 0) check_sequence(data[0]);

  // Cuts inside a code split it into plain text; cut only elsewhere.
  std::vector<std::string_view> texts;
  size_t start = 0, at = 0;
  for (std::string_view piece : in.pieces) {
    at += piece.size();
    bool inside = false;
    for (size_t back = 1; back <= 3 && back <= at; ++back) {
      inside = inside || code_at(in.stream, at - back) >= 0;
    }
    if (inside || at == in.stream.size()) continue;
    texts.push_back(in.stream.substr(start, at - start));
    start = at;
  }
  texts.push_back(in.stream.substr(start));

  for (bool ansi : {false, true}) {
    const std::string want = expected({in.stream}, ansi);
    const std::string whole = translated({in.stream}, ansi);
    FUZZ_CHECK(whole == want, std::string(ansi ? "ANSI" : "plain") + ": " + shown(whole) +
                                  "\nexpected " + shown(want));
    const std::string cut = translated(texts, ansi);
    FUZZ_CHECK(cut == whole, std::string(ansi ? "ANSI" : "plain") + " cut into " +
                                 std::to_string(texts.size()) + " texts: " + shown(cut));
  }
  FUZZ_CHECK(expand_macros(in.stream, {}) == in.stream, "expansion without macros");
  return 0;
}
