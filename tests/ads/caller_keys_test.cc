// SPDX-License-Identifier: GPL-2.0-or-later
// Today's callers' keyboards through the real door: the cursor, editing and
// function keys of xterm, VT220 and SCO terminals change nothing and type
// nothing anywhere, DEL rubs out, and a pasted description fills its lines
// as typing does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/ads/card_screen.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// Keys whose last byte is a letter the door's prompts take: F2 (ESC O Q)
// used to end the session at the menu, SCO's F4 (ESC [ P) to place an ad.
const std::vector<std::string> kKeys = {
    "\x1b[A",  "\x1b[B",  "\x1b[C",   "\x1b[D",   "\x1bOA",    "\x1bOD",  "\x1bOP", "\x1bOQ",
    "\x1bOR",  "\x1bOS",  "\x1b[15~", "\x1b[24~", "\x1b[11~",  "\x1b[M",  "\x1b[V", "\x1b[S",
    "\x1b[Q",  "\x1b[P",  "\x1b[L",   "\x1b[I",   "\x1b[G",    "\x1b[H",  "\x1b[F", "\x1b[E",
    "\x1b[2~", "\x1b[3~", "\x1b[5~",  "\x1b[6~",  "\x1b[1;5C", "\x1b[[A", "\x1bOc", "\x1b[c",
};

// The keys one by one, then all of them in one read.
void press_every_key(ScriptedLine& caller) {
  std::string burst;
  for (const std::string& k : kKeys) {
    caller.key(k);
    burst += k;
  }
  caller.key(burst);
}

TEST(CallerKeys, CursorAndFunctionKeysChangeNothingAnywhere) {
  DoorRun run;
  write_ads(run.door, 3, {test_ad("JANE ROE", "Oak table")});
  const std::string ads_before = run.door.read("AD03.dat");
  ScriptedLine& c = run.caller();
  VirtualScreen menu[2], panel[2], list[2], second_digit[2], view[2], keyword;
  c.snapshot(&menu[0]);
  press_every_key(c);
  c.snapshot(&menu[1]).type("V").snapshot(&panel[0]);
  press_every_key(c);
  c.snapshot(&panel[1]).type("K");
  press_every_key(c);
  c.type("o");
  press_every_key(c);
  c.type("ak").snapshot(&keyword).type("\r").type("\r").snapshot(&list[0]);
  press_every_key(c);
  c.snapshot(&list[1]).type("1").snapshot(&second_digit[0]);
  press_every_key(c);
  c.snapshot(&second_digit[1]).type("\r").snapshot(&view[0]);
  press_every_key(c);
  c.snapshot(&view[1]).type("Q").type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(c.script_done()) << "the session ended early";

  EXPECT_SCREEN(menu[0], 56, 3, "MAIN  MENU");
  EXPECT_EQ(menu[1].dump(), menu[0].dump());
  EXPECT_SCREEN(panel[0], 57, 3, "VIEW ADS");
  EXPECT_EQ(panel[1].dump(), panel[0].dump());
  EXPECT_SCREEN(keyword, 65, 10, "oak.........");
  EXPECT_SCREEN(list[0], 47, 3, "03 Oak table");
  EXPECT_EQ(list[1].dump(), list[0].dump());
  EXPECT_EQ(second_digit[1].dump(), second_digit[0].dump());
  EXPECT_SCREEN(view[0], 14, 11, "Oak table");
  EXPECT_EQ(view[1].dump(), view[0].dump());
  EXPECT_SCREEN(run.closing_screen(), 26, 12, "Returning you to...");
  EXPECT_EQ(run.door.read("AD03.dat"), ads_before);
  EXPECT_FALSE(run.door.exists("MESS.DAT"));
}

TEST(CallerKeys, DelRubsOutAndAPasteFillsTheDescriptionLines) {
  DoorRun run;
  run.door.write("ADCRD.SCR", test_card_screen());
  // Fifteen words and a letter, 106 characters: line 1 takes eight words
  // and the blank behind them, line 2 the rest.
  std::string paste;
  for (int i = 1; i <= 15; ++i)
    paste += "word" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " ";
  paste += "a";
  ASSERT_EQ(paste.size(), 106u);
  ScriptedLine& c = run.caller();
  c.type("P")
      .type("3\r")
      .type("Oakk\x7f table\r")
      .type(
          "555-12344\x7f\x7f"
          "4\r");
  c.type("X1\r").type("100\r").key(paste).type("\r\r").type("S").type("Q");
  EXPECT_EQ(run.run(), 0);

  const std::vector<AdRecord> ads = read_ads(run.door, 3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak table");
  EXPECT_EQ(ads[0].phone, "555-1234");
  EXPECT_EQ(ads[0].description[0], paste.substr(0, 55));  // its blank cut when read
  EXPECT_EQ(ads[0].description[1], paste.substr(56));
  EXPECT_EQ(ads[0].description[2], "");
}

// What does not fit in the last line is dropped, as when typing; the Enter
// at the end of the paste still ends the description.
TEST(CallerKeys, PasteBeyondLineSixStopsThere) {
  DoorRun run;
  run.door.write("ADCRD.SCR", test_card_screen());
  std::string paste;
  for (int i = 0; i < 50; ++i) paste += "abcdefghi ";  // 500 characters
  ScriptedLine& c = run.caller();
  c.type("P").type("3\r").type("Oak table\r").type("555-1234\r").type("X1\r").type("100\r");
  c.key(paste + "\r").type("S").type("Q");
  EXPECT_EQ(run.run(), 0);

  const std::vector<AdRecord> ads = read_ads(run.door, 3);
  ASSERT_EQ(ads.size(), 1u);
  for (int i = 0; i < 6; ++i) {
    // Stored lines lose their trailing blank when read back.
    EXPECT_EQ(ads[0].description[static_cast<size_t>(i)], paste.substr(0, 59)) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace zobek::test
