// SPDX-License-Identifier: GPL-2.0-or-later
// The characters a field takes, on both of the caller's character sets:
// what is stored (CP437 bytes, as the records hold them), what the caller
// hears (the bell for a character refused) and sees (the echo on his
// screen and on the local one).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "door/session/door_session.h"
#include "door/session/field_input.h"
#include "platform/cp437.h"
#include "shared/door_dir.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// A kit started with this kit configuration and a session on it.
class LettersSession {
 public:
  explicit LettersSession(const std::string& config) { ks.write_kit_config(config); }

  // Types the bytes into an empty field of width 8 at 10, 5, then Enter;
  // the text the field kept.
  std::string type(const std::string& wire) {
    ks.caller().key(wire).key("\r");
    Kit& kit = started();
    kit.goto_xy(10, 5);
    kit.display_macros("@X0F........");
    kit.goto_xy(10, 5);
    sent_before = ks.caller().sent.size();
    DoorSession s(kit, dir);
    FieldOptions options;
    options.max_length = 8;
    std::string text;
    field_input(s, text, options);
    kit.delay_ms(0);  // flushes
    return text;
  }
  // What went to the caller while the field ran.
  std::string echo() const { return ks.platform.caller.sent.substr(sent_before); }
  long bells() const {
    const std::string e = echo();
    return std::count(e.begin(), e.end(), '\a');
  }
  const VirtualScreen& screen() { return started().screen(); }

 private:
  Kit& started() {
    if (ks.kit == nullptr) ks.start();
    return *ks.kit;
  }

  KitSession ks;
  DoorDir dir{ks.door.dir()};
  size_t sent_before = 0;
};

bool held(int c) {
  return (c >= 32 && c <= 125) || (c >= 128 && c <= 175) || (c >= 224 && c <= 254);
}

TEST(FieldLetters, EveryByteOfACp437Caller) {
  // 127 is Backspace and 255 never a key; every other byte from the blank
  // up is either stored and shown or refused with the bell.
  for (int c = 32; c <= 254; ++c) {
    if (c == 127) continue;
    LettersSession s("caller = stdio\n");
    const std::string byte(1, static_cast<char>(c));
    const std::string text = s.type("a" + byte + "b");
    if (held(c)) {
      EXPECT_EQ(text, "a" + byte + "b") << c;
      EXPECT_EQ(s.bells(), 0) << c;
      EXPECT_SCREEN(s.screen(), 10, 5, "a" + byte + "b", "@X0E");
      EXPECT_NE(s.echo().find(byte), std::string::npos) << c;
    } else {
      EXPECT_EQ(text, "ab") << c;
      EXPECT_EQ(s.bells(), 1) << c;
      EXPECT_SCREEN(s.screen(), 10, 5, "ab......");
    }
  }
}

TEST(FieldLetters, CharactersOfAUtf8Caller) {
  struct Case {
    const char* typed;   // UTF-8
    std::string stored;  // CP437, "" when refused
  } cases[] = {
      {"é", "\x82"}, {"É", "\x90"}, {"ü", "\x81"}, {"Ü", "\x9a"}, {"ß", "\xe1"}, {"ñ", "\xa4"},
      {"å", "\x86"}, {"Æ", "\x92"}, {"ÿ", "\x98"}, {"£", "\x9c"}, {"¥", "\x9d"}, {"¢", "\x9b"},
      {"½", "\xab"}, {"¼", "\xac"}, {"¡", "\xad"}, {"¿", "\xa8"}, {"«", "\xae"}, {"»", "\xaf"},
      {"µ", "\xe6"}, {"Ω", "\xea"}, {"±", "\xf1"}, {"°", "\xf8"}, {"²", "\xfd"}, {"■", "\xfe"},
      {"€", ""},     {"中", ""},    {"😀", ""},     {"─", ""},     {"╔", ""},     {"░", ""},
      {"☺", ""},     {"Â", ""},     {"~", ""},     {"\xc3", ""},  {"\xa9", ""},
  };
  for (const Case& c : cases) {
    LettersSession s("caller = stdio\ncaller_charset = utf8\n");
    const std::string text = s.type(std::string("a") + c.typed + "b");
    EXPECT_EQ(text, "a" + c.stored + "b") << c.typed;
    EXPECT_EQ(s.bells(), c.stored.empty() ? 1 : 0) << c.typed;
    if (!c.stored.empty()) {
      // The caller sees the character he typed; the local screen holds
      // its CP437 byte.
      EXPECT_NE(s.echo().find(c.typed), std::string::npos) << c.typed;
      EXPECT_SCREEN(s.screen(), 10, 5, "a" + c.stored + "b.....");
    }
  }
}

TEST(FieldLetters, AFullFieldRefusesTheNextLetterWithTheBell) {
  LettersSession s("caller = stdio\ncaller_charset = utf8\n");
  // Eight characters fill the field; a ninth is refused with the bell.
  EXPECT_EQ(s.type("M\xc3\xbcller \xc2\xa3"
                   "4"),
            "M\x81ller \x9c");
  EXPECT_EQ(s.bells(), 1);
}

TEST(FieldLetters, TheSettingKeepsTheOldRule) {
  for (const char* charset : {"cp437", "utf8"}) {
    LettersSession s(std::string("caller = stdio\ncp437_letters = no\ncaller_charset = ") +
                     charset + "\n");
    const std::string zurich = std::string(charset) == "utf8" ? "Z\xc3\xbcrich" : "Z\x81rich";
    EXPECT_EQ(s.type(zurich), "Zrich") << charset;
    EXPECT_EQ(s.bells(), 1) << charset;
  }
}

}  // namespace
}  // namespace zobek::test
