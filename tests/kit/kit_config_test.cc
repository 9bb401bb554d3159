// SPDX-License-Identifier: GPL-2.0-or-later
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
  EXPECT_EQ(c.log_file, "ZOBEK.LOG");
}

TEST(KitConfig, LogFileKeepsItsPathAsTypedAndNoneInAnyCase) {
  const struct {
    const char* text;
    const char* log_file;
  } cases[] = {
      {"log_file = /var/log/Zobek Node.log", "/var/log/Zobek Node.log"},
      {"LOG_FILE = logs/zobek.log", "logs/zobek.log"},
      {"log_file = None", "none"},
  };
  for (const auto& c : cases) {
    KitConfig config;
    std::string error;
    ASSERT_TRUE(parse_kit_config(c.text, "zobek.cfg", &config, &error)) << error;
    // The key and the word none are matched in any case, but a path keeps its capitals and the
    // space inside it. "None" is stored as "none", so there is one spelling to compare with.
    EXPECT_EQ(config.log_file, c.log_file);
  }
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
  // The last line has no line end and is read all the same; 0 is the lowest value allowed.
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
      {"caller =", "Kit configuration k.cfg, line 1: caller must be stdio or socket, not \"\""},
      {"caller = sockett",
       "Kit configuration k.cfg, line 1: caller must be stdio or socket, not \"sockett\""},
      {"log_file =", "Kit configuration k.cfg, line 1: log_file needs a file name, or none"},
      {"stdio", "Kit configuration k.cfg, line 1: expected \"name = value\", found \"stdio\""},
      {"socket = -3",
       "Kit configuration k.cfg, line 1: socket must be a handle number, not \"-3\""},
      {"drop_file = door.sys",
       "Kit configuration k.cfg, line 1: drop_file must be pcboard, door32, doorsys or auto, not "
       "\"door.sys\""},
      {"caller_name = alias",
       "Kit configuration k.cfg, line 1: caller_name must be real_name or handle, not \"alias\""},
      {"caller_charset = latin1",
       "Kit configuration k.cfg, line 1: caller_charset must be cp437, utf8 or auto, not "
       "\"latin1\""},
      {"date_format = dd/mm/yyyy",
       "Kit configuration k.cfg, line 1: date_format must be mdy, dmy or ymd, not "
       "\"dd/mm/yyyy\""},
      {"list_order = oldest",
       "Kit configuration k.cfg, line 1: list_order must be file or newest, not \"oldest\""},
  };
  for (const Case& c : cases) {
    KitConfig config;
    std::string error;
    EXPECT_FALSE(parse_kit_config(c.text, "k.cfg", &config, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(KitConfig, DatesAndListOrderInAnyCase) {
  const struct {
    const char* text;
    DateFormat date_format;
    ListOrder list_order;
  } cases[] = {
      {"date_format = DMY\nlist_order = Newest", DateFormat::kDmy, ListOrder::kNewestFirst},
      {"date_format = ymd\nlist_order = file", DateFormat::kYmd, ListOrder::kFileOrder},
      {"date_format = mdy", DateFormat::kMdy, ListOrder::kFileOrder},
  };
  for (const auto& c : cases) {
    KitConfig config;
    std::string error;
    ASSERT_TRUE(parse_kit_config(c.text, "k.cfg", &config, &error)) << error;
    EXPECT_EQ(config.date_format, c.date_format) << c.text;
    EXPECT_EQ(config.list_order, c.list_order) << c.text;
  }
}

TEST(KitConfig, NewSettingsInAnyCase) {
  KitConfig c;
  std::string error;
  ASSERT_TRUE(
      parse_kit_config("Caller = SOCKET\nsocket = 5\ndrop_file = Door32\n"
                       "caller_name = handle\ncaller_charset = UTF8\n",
                       "k.cfg", &c, &error))
      << error;
  EXPECT_EQ(c.caller, "socket");
  EXPECT_EQ(c.socket, 5);
  EXPECT_EQ(c.drop_file, DropFileKind::kDoor32);
  EXPECT_EQ(c.caller_name, NameChoice::kHandle);
  EXPECT_EQ(c.caller_charset, CallerCharset::kUtf8);
  KitConfig d;
  EXPECT_EQ(d.date_format, DateFormat::kMdy);
  EXPECT_EQ(d.list_order, ListOrder::kFileOrder);
  EXPECT_EQ(d.socket, -1);
  EXPECT_EQ(d.drop_file, DropFileKind::kPcboard);
  EXPECT_EQ(d.caller_name, NameChoice::kRealName);
  EXPECT_EQ(d.caller_charset, CallerCharset::kCp437);
}

// A drop file given as the configuration by mistake: its lines hold the
// caller's password and binary fields, and the error goes to the board's
// log.
TEST(KitConfig, ErrorsQuoteOnlyAShortPrintableStart) {
  struct Case {
    // A std::string and not a pointer, because one case holds a zero byte, at which a C string
    // would end.
    std::string text;
    const char* error;
  } cases[] = {
      {"JOHN DOE        hunter2-password \x01\x02",
       "Kit configuration k.cfg, line 1: expected \"name = value\", found \"JOHN DOE        "
       "...\""},
      {std::string("-1 0 0 Y\x1b\x00\xffSECRET", 15),
       "Kit configuration k.cfg, line 1: expected \"name = value\", found \"-1 0 0 Y...\""},
      {"local_graphics = \x80secret",
       "Kit configuration k.cfg, line 1: local_graphics must be yes or no, not \"...\""},
      {"very_long_unknown_key_name = 1",
       "Kit configuration k.cfg, line 1: unknown key \"very_long_unknow...\""},
  };
  for (const Case& c : cases) {
    KitConfig config;
    std::string error;
    EXPECT_FALSE(parse_kit_config(c.text, "k.cfg", &config, &error));
    // The quote ends after 16 characters or before the first unprintable byte, whichever comes
    // first, and dots mark the cut: "-1 0 0 Y" stops at the escape byte after 8, and a value that
    // starts with \x80 leaves just the dots.
    EXPECT_EQ(error, c.error);
  }
  // A text that fits is quoted whole, without dots.
  EXPECT_EQ(config_excerpt("stdio"), "\"stdio\"");
}

}  // namespace
}  // namespace zobek
