// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/colour_codes.h"

#include <gtest/gtest.h>

namespace zobek {
namespace {

std::string translate(std::string_view text, bool ansi = true) {
  ColourTranslator t;
  std::string out;
  t.translate(text, ansi, &out);
  return out;
}

struct DigitCase {
  char digit;
  // Appended straight after the reset "\x1b[0", so it brings its own semicolon; it is empty for 7,
  // which the reset already gives.
  const char* foreground;  // F(digit)
  const char* background;  // B(digit)
};

// The PC colour order, bright foregrounds and blinking backgrounds.
constexpr DigitCase kDigits[] = {
    {'0', ";30", ""},        {'1', ";34", ";44"},     {'2', ";32", ";42"},
    {'3', ";36", ";46"},     {'4', ";31", ";41"},     {'5', ";35", ";45"},
    {'6', ";33", ";43"},     {'7', "", ";47"},        {'8', ";1;30", ";5"},
    {'9', ";1;34", ";5;44"}, {'A', ";1;32", ";5;42"}, {'B', ";1;36", ";5;46"},
    {'C', ";1;31", ";5;41"}, {'D', ";1;35", ";5;45"}, {'E', ";1;33", ";5;43"},
    {'F', ";1", ";5;47"},
};

TEST(ColourCodes, EveryForegroundDigitOnBlack) {
  for (const DigitCase& c : kDigits) {
    if (c.digit == '0') continue;  // @X00 is the remember code
    std::string code = std::string("@X0") + c.digit;
    EXPECT_EQ(translate(code), std::string("\x1b[0") + c.foreground + "m") << code;
  }
}

TEST(ColourCodes, EveryBackgroundDigitUnderWhite) {
  for (const DigitCase& c : kDigits) {
    // A foreground of 7 adds nothing, so the background part stands alone: digit 4 makes "@X47"
    // and "\x1b[0;41m".
    std::string code = std::string("@X") + c.digit + "7";
    EXPECT_EQ(translate(code), std::string("\x1b[0") + c.background + "m") << code;
  }
}

TEST(ColourCodes, ForegroundComesBeforeBackground) {
  EXPECT_EQ(translate("@X0E"), "\x1b[0;1;33m");
  EXPECT_EQ(translate("@X0F"), "\x1b[0;1m");
  // Background 8 is black with blink, so ";5" lands after the foreground's ";32".
  EXPECT_EQ(translate("@X82"), "\x1b[0;32;5m");
  EXPECT_EQ(translate("@X1F"), "\x1b[0;1;44m");
  EXPECT_EQ(translate("@X4E"), "\x1b[0;1;33;41m");
}

TEST(ColourCodes, CodesInsideText) {
  EXPECT_EQ(translate("@X0AS ave  @X0FE dit"), "\x1b[0;1;32mS ave  \x1b[0;1mE dit");
  EXPECT_EQ(translate("a@@X0Cb@"), "a@\x1b[0;1;31mb@");
}

TEST(ColourCodes, RememberAndRestore) {
  ColourTranslator t;
  std::string out;
  t.translate("@X0C", true, &out);
  out.clear();
  t.translate("@X00", true, &out);
  EXPECT_EQ(out, "");  // remembers, sends nothing
  t.translate("@X1E", true, &out);
  out.clear();
  // The memory lasts from one text to the next.
  t.translate("x@XFFy", true, &out);
  // @X00 stored the red of @X0C, so the later @X1E does not change what @XFF brings back.
  EXPECT_EQ(out, "x\x1b[0;1;31my");
}

TEST(ColourCodes, RestoreWithoutMemoryGivesTheStartColour) {
  EXPECT_EQ(translate("@XFF"), "\x1b[0m");
}

TEST(ColourCodes, MalformedCodesPassUnchanged) {
  for (const char* text : {"@X0e", "@x0E", "@X0G", "@XG0", "@X0", "@X", "@", "@ X0E", "@X-1"}) {
    EXPECT_EQ(translate(text), text) << text;
  }
  EXPECT_EQ(translate("@X0g@X0E"), "@X0g\x1b[0;1;33m");
}

TEST(ColourCodes, WithoutAnsiCodesAreRemoved) {
  EXPECT_EQ(translate("@X0EReturning @X0Cyou@X00@XFF", false), "Returning you");
  EXPECT_EQ(translate("@X0e stays", false), "@X0e stays");
}

TEST(Macros, KnownNamesAreExpanded) {
  EXPECT_EQ(expand_macros("U=$6W$", {{"6W", "42"}}), "U=42");
  EXPECT_EQ(expand_macros("$WHITE$Time ($TIME$) in $5W$ min",
                          {{"WHITE", "@X0F"}, {"TIME", "60"}, {"5W", "25"}}),
            "@X0FTime (60) in 25 min");
}

TEST(Macros, OtherDollarsStay) {
  // The text from the first dollar to the next is "5 and ", no known name, so that dollar stays
  // and the second one can still open $TIME$.
  EXPECT_EQ(expand_macros("$5 and $TIME$", {{"TIME", "9"}}), "$5 and 9");
  EXPECT_EQ(expand_macros("$UNKNOWN$ $", {{"TIME", "9"}}), "$UNKNOWN$ $");
  EXPECT_EQ(expand_macros("$$TIME$$", {{"TIME", "9"}}), "$9$");
  EXPECT_EQ(expand_kit_macros("price $100"), "price $100");
  EXPECT_EQ(expand_kit_macros("$WHITE$hi"), "@X0Fhi");
}

}  // namespace
}  // namespace zobek
