#include "door/kit/kit_config.h"

#include <gtest/gtest.h>

namespace zobek {
namespace {

TEST(KitConfig, EmptyFileGivesTheDefaults) {
  KitConfig c;
  std::string error;
  ASSERT_TRUE(parse_kit_config("", "zobek.cfg", &c, &error));
  EXPECT_EQ(c.caller, "stdio");
  EXPECT_TRUE(c.local_graphics);
  EXPECT_EQ(c.keyboard_timeout, 10);
}

TEST(KitConfig, EveryKeyWithCommentsAndLineEnds) {
  KitConfig c;
  std::string error;
  ASSERT_TRUE(
      parse_kit_config("# the kit\r\n"
                       "caller = stdio   # the BBS's pipe\r\n"
                       "\r\n"
                       "  local_graphics=no\n"
                       "keyboard_timeout = 0",
                       "zobek.cfg", &c, &error))
      << error;
  EXPECT_EQ(c.caller, "stdio");
  EXPECT_EQ(c.caller_line, 2);
  EXPECT_FALSE(c.local_graphics);
  EXPECT_EQ(c.keyboard_timeout, 0);
}

TEST(KitConfig, ErrorsNameFileLineAndFault) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"colour = red", "Kit configuration k.cfg, line 1: unknown key \"colour\""},
      {"\n\nkeyboard_timeout = soon",
       "Kit configuration k.cfg, line 3: keyboard_timeout must be minutes from 0 to 1440, not "
       "\"soon\""},
      {"keyboard_timeout = 1441",
       "Kit configuration k.cfg, line 1: keyboard_timeout must be "
       "minutes from 0 to 1440, not \"1441\""},
      {"keyboard_timeout = -1",
       "Kit configuration k.cfg, line 1: keyboard_timeout must be "
       "minutes from 0 to 1440, not \"-1\""},
      {"# ok\nlocal_graphics = maybe",
       "Kit configuration k.cfg, line 2: local_graphics must be yes or no, not \"maybe\""},
      {"caller =", "Kit configuration k.cfg, line 1: caller needs a value, such as stdio"},
      {"stdio", "Kit configuration k.cfg, line 1: expected \"name = value\", found \"stdio\""},
  };
  for (const Case& c : cases) {
    KitConfig config;
    std::string error;
    EXPECT_FALSE(parse_kit_config(c.text, "k.cfg", &config, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace zobek
