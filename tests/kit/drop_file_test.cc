// SPDX-License-Identifier: GPL-2.0-or-later
// The DOOR32.SYS and DOOR.SYS readers: good files in both line ends, every
// way a file is refused, the emulation values and the name setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/kit/door32_sys.h"
#include "door/kit/door_sys.h"

namespace zobek {
namespace {

using Lines = std::vector<std::string>;

std::string joined(const Lines& lines, const char* end) {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

// Meant for an n no larger than the list: resize would fill up a longer one with empty lines.
Lines first(Lines lines, size_t n) {
  lines.resize(n);
  return lines;
}

// The values all differ, so a reader that takes the wrong line shows up: 30 stands right before
// the 45 that must come out as the minutes.
Lines door32_lines() {
  return {"2", "7", "115200", "Test BBS", "42", "John Doe", "Johnny", "30", "45", "1", "3"};
}

// A DOOR.SYS of 52 lines; the password on line 14 is "SECRET".
Lines door_sys_lines() {
  // An index is one less than the line number in the file. The lines left blank here do not stop
  // the reader.
  Lines l(52, "");
  l[0] = "COM0:";
  l[1] = "38400";
  l[2] = "8";
  l[3] = "2";
  l[9] = "JANE ROE";
  l[13] = "SECRET";
  l[18] = "25";
  l[19] = "GR";
  l[25] = "19";
  l[35] = "Janie";
  return l;
}

TEST(Door32Sys, GoodFileInBothLineEnds) {
  for (const char* end : {"\r\n", "\n"}) {
    DropFileCaller c;
    ASSERT_TRUE(parse_door32_sys(joined(door32_lines(), end), NameChoice::kRealName, &c)) << end;
    EXPECT_EQ(c.name, "John Doe");
    EXPECT_EQ(c.minutes_left, 45);
    EXPECT_TRUE(c.ansi);
    EXPECT_EQ(c.node, 3);
    EXPECT_EQ(c.comm_type, 2);
    EXPECT_EQ(c.handle, 7);
    EXPECT_EQ(c.user_record, 42);
  }
}

TEST(Door32Sys, NameSettingAndBlanksAroundFields) {
  Lines l = door32_lines();
  l[5] = "  John Doe  ";
  l[8] = " 45 ";
  DropFileCaller c;
  ASSERT_TRUE(parse_door32_sys(joined(l, "\r\n"), NameChoice::kHandle, &c));
  EXPECT_EQ(c.name, "Johnny");
  // The same caller is filled a second time, so the name must be replaced, not kept from the parse
  // before.
  ASSERT_TRUE(parse_door32_sys(joined(l, "\r\n"), NameChoice::kRealName, &c));
  EXPECT_EQ(c.name, "John Doe");
  EXPECT_EQ(c.minutes_left, 45);
}

TEST(Door32Sys, EmulationValues) {
  // An emulation without ANSI is still a good file: 0, 2 and 7 just leave the flag off, while 1, 3
  // and 4 turn it on.
  struct Case {
    const char* emulation;
    bool ansi;
  } cases[] = {{"0", false}, {"1", true}, {"2", false}, {"3", true}, {"4", true}, {"7", false}};
  for (const Case& e : cases) {
    Lines l = door32_lines();
    l[9] = e.emulation;
    DropFileCaller c;
    ASSERT_TRUE(parse_door32_sys(joined(l, "\n"), NameChoice::kRealName, &c)) << e.emulation;
    EXPECT_EQ(c.ansi, e.ansi) << e.emulation;
  }
}

TEST(Door32Sys, MinutesTakenIntoTheKitsRange) {
  // Numbers outside 1 to 1440 are moved to the nearer end instead of refused: -5 becomes 1 and
  // 5000 becomes 1440. A field that is no number is refused, as the cases further down show.
  for (auto [stored, minutes] : {std::pair{"0", 1}, {"-5", 1}, {"5000", 1440}}) {
    Lines l = door32_lines();
    l[8] = stored;
    DropFileCaller c;
    ASSERT_TRUE(parse_door32_sys(joined(l, "\n"), NameChoice::kRealName, &c));
    EXPECT_EQ(c.minutes_left, minutes) << stored;
  }
}

TEST(Door32Sys, RefusedFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    NameChoice name = NameChoice::kRealName;
    // What the reader leaves in the caller even when it refuses the file. It is 42 when that line
    // could be read, also in a file one line short, and 0 when it is missing or no number.
    int user_record = 42;
  } cases[] = {
      {"empty", "", NameChoice::kRealName, 0},
      {"ten lines", joined(first(door32_lines(), 10), "\r\n")},
      {"minutes not a number",
       [] {
         Lines l = door32_lines();
         // Blanks around a number are dropped, but other text after it is not: the field must be a
         // number as a whole.
         l[8] = "45 min";
         return joined(l, "\r\n");
       }()},
      {"node blank",
       [] {
         Lines l = door32_lines();
         l[10] = "";
         return joined(l, "\r\n");
       }()},
      {"comm type a word",
       [] {
         Lines l = door32_lines();
         l[0] = "telnet";
         return joined(l, "\r\n");
       }()},
      {"user record a word",
       [] {
         Lines l = door32_lines();
         l[4] = "x";
         return joined(l, "\r\n");
       }(),
       NameChoice::kRealName, 0},
      {"blank real name",
       [] {
         Lines l = door32_lines();
         l[5] = "   ";
         return joined(l, "\r\n");
       }()},
      {"blank handle chosen",
       [] {
         Lines l = door32_lines();
         // The blank handle is refused because the handle is asked for; the real name does not
         // step in, unlike with the alias of DOOR.SYS.
         l[6] = "";
         return joined(l, "\r\n");
       }(),
       NameChoice::kHandle},
  };
  for (const Case& c : cases) {
    DropFileCaller caller;
    EXPECT_FALSE(parse_door32_sys(c.bytes, c.name, &caller)) << c.what;
    EXPECT_EQ(caller.user_record, c.user_record) << c.what;
  }
}

// A file the board was still writing: every prefix is refused or gives the
// whole file's caller, never a half-read one.
TEST(Door32Sys, EveryPrefixIsRefusedOrWhole) {
  const std::string full = joined(door32_lines(), "\r\n");
  DropFileCaller whole;
  ASSERT_TRUE(parse_door32_sys(full, NameChoice::kRealName, &whole));
  for (size_t n = 0; n < full.size(); ++n) {
    DropFileCaller c;
    // The last field is the one character "3" before a two-byte line end, so a prefix that is
    // accepted can be at most those two bytes short.
    if (!parse_door32_sys(full.substr(0, n), NameChoice::kRealName, &c)) continue;
    EXPECT_GE(n, full.size() - 2) << n;  // only the last line end may be missing
    EXPECT_EQ(c.name, whole.name);
    EXPECT_EQ(c.node, whole.node);
  }
}

TEST(DoorSys, GoodFileInBothLineEnds) {
  for (const char* end : {"\r\n", "\n"}) {
    DropFileCaller c;
    ASSERT_TRUE(parse_door_sys(joined(door_sys_lines(), end), NameChoice::kRealName, &c)) << end;
    EXPECT_EQ(c.name, "JANE ROE");
    EXPECT_EQ(c.minutes_left, 25);
    EXPECT_TRUE(c.ansi);
    EXPECT_EQ(c.node, 2);
    EXPECT_EQ(c.user_record, 19);
  }
}

TEST(DoorSys, GraphicsOtherThanGrIsNoAnsi) {
  // An empty graphics line is accepted like the other two and means no ANSI.
  for (const char* graphics : {"NG", "7E", ""}) {
    Lines l = door_sys_lines();
    l[19] = graphics;
    DropFileCaller c;
    ASSERT_TRUE(parse_door_sys(joined(l, "\r\n"), NameChoice::kRealName, &c));
    EXPECT_FALSE(c.ansi) << graphics;
  }
}

TEST(DoorSys, AliasWherePresent) {
  DropFileCaller c;
  ASSERT_TRUE(parse_door_sys(joined(door_sys_lines(), "\r\n"), NameChoice::kHandle, &c));
  EXPECT_EQ(c.name, "Janie");
  // A 31-line file of the older kind has no alias: the full name stands.
  Lines old = first(door_sys_lines(), 31);
  ASSERT_TRUE(parse_door_sys(joined(old, "\r\n"), NameChoice::kHandle, &c));
  EXPECT_EQ(c.name, "JANE ROE");
  Lines blank_alias = door_sys_lines();
  // A blank alias counts as none, so the full name is used even though the handle was asked for.
  blank_alias[35] = " ";
  ASSERT_TRUE(parse_door_sys(joined(blank_alias, "\r\n"), NameChoice::kHandle, &c));
  EXPECT_EQ(c.name, "JANE ROE");
}

// Nineteen lines reach up to the minutes at index 18 and stop before the graphics line, which is
// enough to refuse the file; the 31 lines used above are accepted.
TEST(DoorSys, RefusedFiles) {
  struct Case {
    const char* what;
    Lines lines;
  } cases[] = {
      {"nineteen lines", first(door_sys_lines(), 19)},
      {"minutes a word",
       [] {
         Lines l = door_sys_lines();
         l[18] = "lots";
         return l;
       }()},
      {"node a word",
       [] {
         Lines l = door_sys_lines();
         l[3] = "one";
         return l;
       }()},
      {"blank name",
       [] {
         Lines l = door_sys_lines();
         l[9] = "";
         return l;
       }()},
  };
  for (const Case& c : cases) {
    DropFileCaller caller;
    EXPECT_FALSE(parse_door_sys(joined(c.lines, "\r\n"), NameChoice::kRealName, &caller)) << c.what;
  }
}

}  // namespace
}  // namespace zobek
