// SPDX-License-Identifier: GPL-2.0-or-later
// The field editor, driven by the scripted caller:
// what ends up in the text, in carry and on the screen for each kind of key.
#include "door/session/field_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

std::string dots(size_t n) { return std::string(n, '.'); }

constexpr int64_t kWaitMs = 30000;

// One run of the editor: the state it starts from, the keys sent, and the text, carry and back-out
// flag it must end with. text may not be longer than width, since the table test subtracts the two
// as unsigned sizes to count the dots left over.
struct FieldCase {
  const char* name;
  std::string initial;
  int width;
  bool wrap;
  bool allow_back_out;
  bool digits_only;
  std::string keys;  // each byte one key
  std::string text;
  std::string carry;
  bool backed_out;
};

// gtest finds this by argument-dependent lookup and prints the case name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Builds the NUL by count, because a plain literal starting with \0 would turn into an empty
// std::string. nul_then("bc\r") gives four bytes: NUL, b, c and Enter.
std::string nul_then(const std::string& rest) { return std::string(1, '\0') + rest; }

const std::vector<FieldCase>& field_cases() {
  static const std::vector<FieldCase> cases = {
      {"TypesUntilEnter", "", 10, false, false, false, "abc\r", "abc", "", false},
      {"KeepsLetterCase", "", 10, false, false, false, "aBc\r", "aBc", "", false},
      {"GoesOnBehindTheText", "ab", 10, false, false, false, "c\r", "abc", "", false},
      {"FullFieldWithoutWrapIgnoresMore", "", 3, false, false, false, "abcdef\r", "abc", "", false},
      {"RefusesTildeEscTabLineDrawingAndControls", "", 20, false, false, false,
       "a~\x1b\t\xc8\xb0\xdb\x02\x1e"
       "b\r",
       "ab", "", false},
      // DEL, what today's terminals send for Backspace.
      {"DelRubsOut", "", 10, false, false, false, "abc\x7f\x7fx\r", "ax", "", false},
      {"DelBacksOut", "ab", 10, false, true, false, "\x7f\x7f\x7f", "", "", true},
      {"AcceptsBlankAndClosingBrace", "", 20, false, false, false, " }{|\r", " }{|", "", false},
      {"BackspaceRubsOut", "", 10, false, false, false, "abc\b\bx\r", "ax", "", false},
      {"BackspaceOnInitialText", "abc", 10, false, false, false, "\b\r", "ab", "", false},
      {"BackspaceOnEmptyWithoutBackOutDoesNothing", "", 10, false, false, false, "\b\bab\r", "ab",
       "", false},
      {"BackOutOnEmptyField", "", 10, false, true, false, "\b", "", "", true},
      {"BackOutAfterErasing", "ab", 10, false, true, false, "\b\b\b", "", "", true},
      {"DigitsOnly", "", 5, false, false, true, "1a2-3 \r", "123", "", false},
      {"NulAndTheKeyAfterItAreDropped", "", 10, false, false, false, "a" + nul_then("bc\r"), "ac",
       "", false},
      {"ColourCodeTypedStaysText", "", 10, false, false, false, "@X0C$x\r", "@X0C$x", "", false},
      // Word wrap on a full line: a blank typed ends the line and carries
      // nothing; without a blank or hyphen only the new character moves on.
      {"WrapBlankTypedCarriesNothing", "abc def", 7, true, false, false, " ", "abc def", "", false},
      {"WrapWithoutBlankCarriesTheCharacter", "abcdefg", 7, true, false, false, "h", "abcdefg", "h",
       false},
      {"WrapWithoutBlankCarriesATypedBlankToo", "abcdefg", 7, true, false, false, " ", "abcdefg",
       " ", false},
      {"WrapCarriesTheLastWord", "ab cdef", 7, true, false, false, "g", "ab ", "cdefg", false},
      {"WrapAtAHyphen", "a well-done", 11, true, false, false, "r", "a well-", "doner", false},
      {"WrapBehindATrailingBlank", "abcdef ", 7, true, false, false, "x", "abcdef ", "x", false},
  };
  return cases;
}

class FieldInputTable : public SessionTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldInputTable, EndsWithTextCarryAndBackOut) {
  const FieldCase& c = GetParam();
  draw_field(10, 5, c.initial, c.width);
  caller().type(c.keys);
  FieldOptions options = width(c.width);
  options.wrap = c.wrap;
  options.allow_back_out = c.allow_back_out;
  options.digits_only = c.digits_only;
  const Edited e = edit(options, c.initial);

  EXPECT_EQ(e.text, c.text);
  EXPECT_EQ(e.carry, c.carry);
  EXPECT_EQ(e.backed_out, c.backed_out);
  EXPECT_FALSE(s.input_timed_out);
  EXPECT_TRUE(caller().script_done()) << "the input ended before its last key";
  // The field shows the text in its colour and dots behind it.
  EXPECT_SCREEN(screen(), 10, 5, c.text, "@X0E");
  // The dots fill the rest of the width in their own colour: "ab" in a field of 10 at column 10
  // leaves eight dots from column 12 to 19. A full field leaves none.
  EXPECT_SCREEN(screen(), 10 + static_cast<int>(c.text.size()), 5,
                dots(static_cast<size_t>(c.width) - c.text.size()), "@X0F");
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldInputTable, ::testing::ValuesIn(field_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SessionTest, SixtyCharacterLineCarriesItsLastWordAndDotsItOut) {
  const std::string head = std::string(52, 'x') + " ";
  const std::string line = head + "example";  // 60 characters, a 7-letter word
  draw_field(8, 17, line, 60);
  caller().type("s");
  FieldOptions options = width(60);
  options.wrap = true;
  const Edited e = edit(options, line);

  EXPECT_EQ(e.text, head);
  EXPECT_EQ(e.carry, "examples");
  EXPECT_SCREEN(screen(), 8, 17, head, "@X0E");
  // The carried word must also go from the screen: head fills columns 8 to 60, so the seven dots
  // stand at 61 to 67.
  EXPECT_SCREEN(screen(), 8 + 53, 17, dots(7), "@X0F");
}

TEST_F(SessionTest, BackspaceDrawsTheWhiteDotWhereverTheFieldStands) {
  for (const CursorAt at : {CursorAt{1, 1}, CursorAt{70, 24}, CursorAt{40, 12}}) {
    draw_field(at.x, at.y, "", 8);
    caller().type("abc\b");
    caller().key("\r");
    EXPECT_EQ(edit(width(8)).text, "ab");
    EXPECT_SCREEN(screen(), at.x, at.y, "ab......");
    // This is the cell the c stood in; its dot comes from the backspace and not from draw_field,
    // so its colour is checked on its own.
    EXPECT_EQ(screen().colour_code(at.x + 2, at.y), "@X0F");
    EXPECT_EQ((CursorAt{kit().local_where_x(), kit().local_where_y()}), (CursorAt{at.x + 2, at.y}));
  }
}

// The caller's function keys and Up and Down type nothing; an ESC that its
// sequence follows in the next read is still the sequence (Home here).
TEST_F(SessionTest, CallersFunctionKeysTypeNothing) {
  draw_field(10, 5, "", 10);
  caller().key("\x1b[A").key("a").key("\x1b[3~").key("\x1bOQ").key("\x1b[D\x1b[1;5C");
  caller().key("b\x1b[21~").key("\x1b").key("[H\r");
  const Edited e = edit(width(10));
  EXPECT_EQ(e.text, "ab");
  EXPECT_SCREEN(screen(), 10, 5, "ab........");
}

TEST_F(SessionTest, KeysTypedAheadAreKeptForTheField) {
  // The form throws type-ahead away when it is shown; the field takes what
  // came since.
  draw_field(10, 5, "", 10);
  caller().type_ahead("xyz");
  caller().type("a\r");
  const Edited e = edit(width(10));
  EXPECT_EQ(e.text, "xyza");
}

TEST_F(SessionTest, AnyKeyStartsTheSilenceCountAgain) {
  draw_field(10, 5, "", 10);
  // Ten silent waits in all, but only five in a row: the a sets the count back to zero, and the
  // edit ends by Enter after 300000 ms.
  caller().silent_waits(5).type("a").silent_waits(5).type("b\r");
  const int64_t start = now_ms();
  const Edited e = edit(width(10));
  EXPECT_EQ(e.text, "ab");
  EXPECT_FALSE(s.input_timed_out);
  EXPECT_EQ(now_ms() - start, 10 * kWaitMs);
}

TEST_F(SessionTest, SixSilentWaitsEndTheInputWithWhatWasTyped) {
  draw_field(10, 5, "", 10);
  // The limit of six is reached before the c, so c and Enter are not taken and the input ends at
  // 180000 ms with "ab".
  caller().type("ab").silent_waits(6).type("c\r");
  FieldOptions options = width(10);
  options.max_waits = 6;
  const int64_t start = now_ms();
  const Edited e = edit(options);
  EXPECT_EQ(e.text, "ab");
  EXPECT_TRUE(s.input_timed_out);
  EXPECT_EQ(now_ms() - start, 6 * kWaitMs);
}

TEST_F(SessionTest, TimedOutFlagIsClearedWhenTheNextInputStarts) {
  // Stands for a timeout left over from an earlier input; if it stayed set, a normal Enter would
  // look like silence.
  s.input_timed_out = true;
  draw_field(10, 5, "", 10);
  caller().type("\r");
  edit(FieldOptions{});
  EXPECT_FALSE(s.input_timed_out);
}

TEST_F(SessionTest, LostCarrierEndsTheInputAtOnce) {
  draw_field(10, 5, "", 10);
  caller().type("ab").hang_up();
  const Edited e = edit(width(10));
  // session_over() is what tells a lost carrier from silence, as the timeout flag stays clear; the
  // text typed so far is still returned.
  EXPECT_TRUE(kit().session_over());
  EXPECT_FALSE(s.input_timed_out);
  EXPECT_EQ(e.text, "ab");
}

}  // namespace
}  // namespace zobek::test
