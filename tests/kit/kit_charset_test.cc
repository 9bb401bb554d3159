// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's character set through the kit: UTF-8 on the wire while the
// door and the local screen stay CP437, the auto detection after ANSI, and
// a caller's 255 that never reads as "no key".
#include <gtest/gtest.h>

#include <string>

#include "door/kit/kit.h"
#include "tests/harness/kit_fixture.h"

namespace zobek::test {
namespace {

TEST(KitCharset, Utf8CallerGetsUtf8AndTypesUtf8) {
  KitSession s;
  s.write_kit_config("caller = stdio\ncaller_charset = utf8\n");
  s.caller().key("caf\xc3").key("\xa9\r");
  Kit& kit = s.start();
  EXPECT_TRUE(kit.caller_utf8());
  kit.display_macros("@X0E\xc9\xcd\xbb caf\x82");
  kit.delay_ms(0);
  EXPECT_EQ(s.caller().sent, "\x1b[0;1;33m╔═╗ café");
  EXPECT_EQ(kit.screen().row(1).substr(0, 8), "\xc9\xcd\xbb caf\x82");
  std::string typed;
  for (int i = 0; i < 5; ++i) typed.push_back(static_cast<char>(kit.get_key_timed(30000)));
  EXPECT_EQ(typed, "caf\x82\r");
}

TEST(KitCharset, Cp437IsTheDefault) {
  KitSession s;
  s.caller().key("\xc3\xa9");
  Kit& kit = s.start();
  EXPECT_FALSE(kit.caller_utf8());
  kit.display("\xc9");
  kit.delay_ms(0);
  EXPECT_EQ(s.caller().sent, "\xc9");
  EXPECT_EQ(kit.get_key_timed(30000), 0xc3);
}

// The probe: a CR, one two-byte character and the position question; the
// local screen never shows the character.
constexpr char kProbe[] = "\r\xc3\xa9\x1b[6n";

TEST(KitCharset, AutoFindsWhatTheTerminalCounts) {
  struct Case {
    const char* answer;  // "" for none
    bool utf8;
  } cases[] = {
      {"\x1b[5;2R", true}, {"\x1b[5;3R", false}, {"\x1b[5;12R", false}, {"x", false}, {"", false},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config("caller_charset = auto\n");
    if (*c.answer) s.caller().key(c.answer);
    s.caller().type("k");
    Kit& kit = s.start();
    EXPECT_EQ(kit.caller_utf8(), c.utf8) << c.answer;
    EXPECT_EQ(s.caller().sent, std::string(kProbe) + "\r  \r") << c.answer;
    EXPECT_LE(s.platform.clock.now_ms(), 6000) << c.answer;
    EXPECT_EQ(kit.screen().row(1), "") << c.answer;
  }
}

TEST(KitCharset, AutoSharesTheAnsiDetectionsTime) {
  PcboardSys sys;
  sys.graphics = false;
  {
    KitSession s;
    s.write_pcboard_sys(sys);
    s.write_kit_config("caller_charset = auto\n");
    s.caller().wait(2000).key("\x1b[1;1R").wait(1000).key("\x1b[1;2R");
    Kit& kit = s.start();
    EXPECT_TRUE(kit.caller_has_ansi());
    EXPECT_TRUE(kit.caller_utf8());
  }
  {
    // The ANSI answer took five seconds: one is left for the second one.
    KitSession s;
    s.write_pcboard_sys(sys);
    s.write_kit_config("caller_charset = auto\n");
    s.caller().wait(5000).key("\x1b[1;1R").wait(1500).key("\x1b[1;2R");
    Kit& kit = s.start();
    EXPECT_TRUE(kit.caller_has_ansi());
    EXPECT_FALSE(kit.caller_utf8());
    EXPECT_EQ(s.platform.clock.now_ms(), 6000);
  }
  {
    // No ANSI: no second question.
    KitSession s;
    s.write_pcboard_sys(sys);
    s.write_kit_config("caller_charset = auto\n");
    Kit& kit = s.start();
    EXPECT_FALSE(kit.caller_has_ansi());
    EXPECT_EQ(s.caller().sent.find("\xc3\xa9"), std::string::npos);
  }
}

// A key's sequence cut short before the charset question (its rest never
// came), then the answer: the unfinished sequence ends in the answer and
// is no answer itself.
TEST(KitCharset, AnUnfinishedSequenceBeforeTheQuestionIsNoAnswer) {
  KitSession s;
  s.write_kit_config("caller_charset = auto\n");
  s.caller().type_ahead("\x1b[1").key("\x1b").key("[1;2R");
  Kit& kit = s.start();
  EXPECT_TRUE(kit.caller_utf8());
  EXPECT_LT(s.platform.clock.now_ms(), 6000);
}

// Six 255s used to end any prompt as six silent waits would.
TEST(KitCharset, CallersByte255IsNoKey) {
  KitSession s;
  s.caller().key("\xff\xff\xff").key("\xff\xff\xff").key("Q");
  Kit& kit = s.start();
  EXPECT_EQ(kit.get_key_timed(30000), 'Q');
  EXPECT_EQ(s.platform.clock.now_ms(), 0);
}

}  // namespace
}  // namespace zobek::test
