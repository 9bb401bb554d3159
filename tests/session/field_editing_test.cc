// SPDX-License-Identifier: GPL-2.0-or-later
// Editing inside a field with the caller's cursor keys: the text, the
// cursor and the screen after each table's sequence of keys, then Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "door/session/field_input.h"
#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

// The keys as an xterm sends them.
const std::string L = "\x1b[D";
const std::string R = "\x1b[C";
const std::string H = "\x1b[H";
const std::string E = "\x1b[F";
const std::string D = "\x1b[3~";
const std::string B = "\x7f";  // Backspace

std::string times(int n, const std::string& key) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

struct EditCase {
  const char* name;
  std::string initial;
  int width;
  bool wrap;
  std::string keys;  // one burst, Enter added
  std::string text;
  int cursor;  // places from the field's start when Enter came
  int bells;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const std::vector<EditCase>& edit_cases() {
  static const std::vector<EditCase> cases = {
      {"InsertsAtTheCursor", "Zrich", 20, false, H + R + "u", "Zurich", 2, 0},
      {"FixesATypoInTheMiddleOfALongLine", "The quick brwn fox jumps over the lazy dog", 60, true,
       times(30, L) + "o", "The quick brown fox jumps over the lazy dog", 13, 0},
      {"DeleteRubsOutUnderTheCursor", "abcdef", 10, false, H + R + R + D, "abdef", 2, 0},
      {"BackspaceRubsOutBeforeTheCursor", "abcdef", 10, false, L + L + B, "abcef", 3, 0},
      {"HomeAndEnd", "abc", 10, false, H + "x" + E + "y", "xabcy", 5, 0},
      {"LeftStopsAtTheStart", "ab", 10, false, H + L + L + "x", "xab", 1, 0},
      {"RightStopsAtTheEnd", "ab", 10, false, R + R + "c", "abc", 3, 0},
      {"ApplicationModeKeys", "abc", 10, false, "\x1bOD\x1bOD\x1bOC" + D, "ab", 2, 0},
      {"VtHomeAndEnd", "abc", 10, false, "\x1b[1~x\x1b[4~y", "xabcy", 5, 0},
      {"ControlKeysOfATerminalWithoutCursorKeys", "abc", 10, false, "\x01\x04\x07\x05x", "acx", 3,
       0},
      {"DeleteAtTheEndDoesNothing", "abc", 10, false, D + D, "abc", 3, 0},
      {"BackspaceAtTheStartDoesNothing", "abc", 10, false, H + B, "abc", 0, 0},
      {"AFullFieldRefusesAnInsertWithTheBell", "abcd", 4, false, H + "x" + R + "y", "abcd", 1, 2},
      {"AFullLineWrapsOnlyAtItsEnd", "ab cd", 5, true, L + "x", "ab cd", 4, 1},
      {"RubbingOutToTheStartAndTypingAgain", "abc", 10, false, H + D + D + D + "xy", "xy", 2, 0},
  };
  return cases;
}

class FieldEditing : public SessionTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditing, TextCursorAndScreen) {
  const EditCase& c = GetParam();
  draw_field(10, 5, c.initial, c.width);
  CursorAt at;
  caller().key(c.keys);
  record_cursor(&at);  // after the keys, before the Enter
  caller().key("\r");
  FieldOptions options = width(c.width);
  options.wrap = c.wrap;
  options.allow_back_out = true;
  const size_t sent_before = caller().sent.size();
  const Edited e = edit(options, c.initial);

  EXPECT_EQ(e.text, c.text);
  EXPECT_EQ(e.carry, "");
  EXPECT_FALSE(e.backed_out);
  EXPECT_EQ(at, (CursorAt{10 + c.cursor, 5}));
  EXPECT_SCREEN(screen(), 10, 5, c.text, "@X0E");
  EXPECT_SCREEN(screen(), 10 + static_cast<int>(c.text.size()), 5,
                std::string(static_cast<size_t>(c.width) - c.text.size(), '.'), "@X0F");
  kit().flush_output();
  const std::string sent = caller().sent.substr(sent_before);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), c.bells);
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldEditing, ::testing::ValuesIn(edit_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zobek::test
