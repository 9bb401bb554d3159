// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/caller_name.h"

#include <gtest/gtest.h>

#include <string>

namespace zobek {
namespace {

TEST(CleanCallerName, DropsEveryControlByteAndSequenceWhole) {
  struct Case {
    const char* label;
    std::string raw, clean;
  } cases[] = {
      {"plain", "Jane Roe", "Jane Roe"},
      {"blanks at the ends", "  JANE ROE \t", "JANE ROE"},
      {"title OSC ended by BEL", "\x1b]0;OWNED\aJane Roe", "Jane Roe"},
      {"OSC ended by ESC \\", "Jane\x1b]2;x\x1b\\ Roe", "Jane Roe"},
      {"blinking SGR", "\x1b[5;31mJane\x1b[0m Roe", "Jane Roe"},
      {"8-bit CSI",
       "Jane \x9b"
       "2JRoe",
       "Jane Roe"},
      {"8-bit OSC to ST",
       "\x9d"
       "0;t\x9cJane Roe",
       "Jane Roe"},
      {"DCS", "\x1bPq#0\x1b\\Jane Roe", "Jane Roe"},
      {"ESC and one byte",
       "Jane\x1b"
       "c Roe",
       "Jane Roe"},
      {"C0 and DEL bytes",
       "J\aa\bn\x7f"
       "e \x0eRoe\r\n",
       "Jane Roe"},
      {"the CP437 letters from 128 to 159 stay", "M\x81ller \x90mile \x9a\x8e",
       "M\x81ller \x90mile \x9a\x8e"},
      {"letters above C1 stay",
       "Jos\xa0 M\xa4"
       "ez",
       "Jos\xa0 M\xa4"
       "ez"},
      {"a sequence cut by the end", "Jane Roe\x1b[12", "Jane Roe"},
      {"nothing but controls", "\x1b[2J\a\x9b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_caller_name(c.raw), c.clean) << c.label;
}

TEST(SameCaller, LetterCaseAndBlanksAtTheEndsDoNotCount) {
  EXPECT_TRUE(same_caller("Jane Roe", "JANE ROE"));
  EXPECT_TRUE(same_caller("jane roe", "JANE ROE                "));
  EXPECT_FALSE(same_caller("JANE ROE", "JANE  ROE"));
  EXPECT_FALSE(same_caller("JOHN DOE", "JOHN DOE      X"));
  EXPECT_FALSE(same_caller("JANE RO", "JANE ROE"));
  EXPECT_FALSE(same_caller("", "JANE ROE"));
  EXPECT_TRUE(same_caller("Jos\xa4", "JOS\xa5"));  // n and N with tilde
  EXPECT_FALSE(same_caller("Jos\xa4", "JOSN"));
  // The key agrees with the comparison.
  EXPECT_EQ(caller_key("  jane ro\xa4 "), caller_key("JANE RO\xa5"));
  EXPECT_NE(caller_key("JANE ROE"), caller_key("JANE  ROE"));
}

}  // namespace
}  // namespace zobek
