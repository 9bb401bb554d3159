// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up from DOOR32.SYS and DOOR.SYS: which file the kit reads, what it
// takes from it, the socket it asks the platform for, the files it leaves
// alone, and the messages that stop the door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/kit/kit.h"
#include "tests/harness/kit_fixture.h"

namespace zobek::test {
namespace {

using Lines = std::vector<std::string>;

// The parameters do not follow the order of the file: minutes come last here but are written
// before the emulation. They are strings so that a test can put in a bad value such as "many".
std::string door32_sys(const std::string& comm_type = "0", const std::string& handle = "0",
                       const std::string& emulation = "1", const std::string& minutes = "45") {
  return comm_type + "\r\n" + handle + "\r\n38400\r\nTest BBS\r\n42\r\nJohn Door32\r\nJD32\r\n" +
         "30\r\n" + minutes + "\r\n" + emulation + "\r\n4\r\n";
}

// DOOR.SYS of 52 lines for JANE DOORSYS on node 2, 25 minutes, ANSI; its
// password line says SECRET.
std::string door_sys(const std::string& graphics = "GR") {
  Lines l(52, "");
  l[0] = "COM0:";
  l[3] = "2";
  l[9] = "JANE DOORSYS";
  l[13] = "SECRET";
  l[18] = "25";
  l[19] = graphics;
  l[25] = "19";
  l[35] = "Janie";
  std::string s;
  for (const std::string& line : l) s += line + "\r\n";
  return s;
}

TEST(KitDropFile, Door32SysGivesCallerTimeAnsiAndNode) {
  KitSession s;
  s.write_kit_config("drop_file = door32\n");
  // The kit finds the file although its name is in lower case here and in capitals in other tests.
  s.system.write("door32.sys", door32_sys());
  Kit& kit = s.start();
  EXPECT_EQ(kit.caller_name(), "John Door32");
  EXPECT_TRUE(kit.caller_has_ansi());
  EXPECT_EQ(s.caller().sent, "");  // no ANSI question for emulation 1
  EXPECT_EQ(kit.node(), 4);
  // 45 minutes, then the time limit.
  for (int i = 0; i < 89; ++i) ASSERT_EQ(kit.get_key_timed(30000), 255) << i;
  EXPECT_FALSE(kit.session_over());
  // 89 silent waits of 30 seconds make 44 minutes 30; the 90th reaches the 45 minutes, and 227
  // comes back in place of the 255 for no key.
  EXPECT_EQ(kit.get_key_timed(30000), 227);
}

TEST(KitDropFile, NameSettingChoosesTheHandle) {
  KitSession s;
  s.write_kit_config("drop_file = door32\ncaller_name = handle\n");
  s.system.write("DOOR32.SYS", door32_sys());
  EXPECT_EQ(s.start().caller_name(), "JD32");
}

TEST(KitDropFile, AsciiEmulationStillAsksTheTerminal) {
  KitSession s;
  s.write_kit_config("drop_file = door32\n");
  s.system.write("DOOR32.SYS", door32_sys("0", "0", "0"));
  // The answer is scripted before start because the kit asks during start-up. Emulation 0 alone
  // does not settle the matter: the reply to the position question turns ANSI on.
  s.caller().key("\x1b[3;1R");
  Kit& kit = s.start();
  EXPECT_TRUE(kit.caller_has_ansi());
  EXPECT_NE(s.caller().sent.find("[ANSI detect]"), std::string::npos);
}

TEST(KitDropFile, DoorSysGivesCallerTimeAnsiAndNode) {
  KitSession s;
  s.write_kit_config("drop_file = doorsys\n");
  s.system.write("DOOR.SYS", door_sys());
  Kit& kit = s.start();
  EXPECT_EQ(kit.caller_name(), "JANE DOORSYS");
  EXPECT_TRUE(kit.caller_has_ansi());
  EXPECT_EQ(kit.node(), 2);
  for (int i = 0; i < 49; ++i) ASSERT_EQ(kit.get_key_timed(30000), 255) << i;
  // 49 waits are 24 minutes 30, so the 50th ends the 25 minutes from the file.
  EXPECT_EQ(kit.get_key_timed(30000), 227);
}

// Neither text file is written back, and PCBOARD.SYS beside them is not
// touched: the door's alarm and bell changes stay in the kit.
TEST(KitDropFile, TextDropFilesAreNeverWritten) {
  for (const char* kind : {"door32", "doorsys"}) {
    KitSession s;
    s.write_kit_config(std::string("drop_file = ") + kind + "\n");
    s.system.write("DOOR32.SYS", door32_sys());
    // Both files are there for both kinds, so the one the kit was not told to use is checked as
    // well.
    s.system.write("DOOR.SYS", door_sys());
    const std::string pcboard = s.system.read("PCBOARD.SYS");
    Kit& kit = s.start();
    // These give the kit something to save before it shuts down; the comparisons below would show
    // it in a file.
    kit.session_record().set_caller_alarm(" 0");
    kit.session_record().set_page_bell(" 0");
    kit.kit_shutdown(false);
    EXPECT_EQ(s.system.read("DOOR32.SYS"), door32_sys()) << kind;
    EXPECT_EQ(s.system.read("DOOR.SYS"), door_sys()) << kind;
    EXPECT_EQ(s.system.read("PCBOARD.SYS"), pcboard) << kind;
  }
}

TEST(KitDropFile, AutoTakesTheFirstThereInItsOrder) {
  struct Case {
    const char* what;
    // Which files are there. PCBOARD.SYS comes with the session, so it is removed where it must be
    // absent, while the other two are written where wanted.
    bool door32, pcboard, doorsys;
    const char* name;
  } cases[] = {
      {"all three", true, true, true, "John Door32"},
      {"PCBOARD.SYS and DOOR.SYS", false, true, true, "JOHN DOE"},
      {"DOOR.SYS alone", false, false, true, "JANE DOORSYS"},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config("drop_file = auto\n");
    if (!c.pcboard) s.system.remove("PCBOARD.SYS");
    if (c.door32) s.system.write("Door32.Sys", door32_sys());
    if (c.doorsys) s.system.write("door.sys", door_sys());
    EXPECT_EQ(s.start().caller_name(), c.name) << c.what;
  }
  KitSession none;
  none.write_kit_config("drop_file = auto\n");
  none.system.remove("PCBOARD.SYS");
  EXPECT_FALSE(none.make_kit(none.args()).kit_startup());
  // With none of the three present, auto reports PCBOARD.SYS alone.
  EXPECT_EQ(none.platform.diagnostics,
            Lines{"PCBOARD.SYS cannot be read: " + none.system.file("PCBOARD.SYS") +
                  ": open: No such file or directory"});
}

TEST(KitDropFile, RefusedFilesStopTheDoorNamingTheFile) {
  struct Case {
    const char* kind;
    const char* file;
    std::string bytes;    // "" for no file
    const char* message;  // a missing file is named with its path
  } cases[] = {
      {"door32", "DOOR32.SYS", "", "DOOR32.SYS cannot be read: "},
      {"door32", "DOOR32.SYS", door32_sys("2", "5", "1", "many"),
       "Not Logged In or Invalid User Number in DOOR32.SYS! U=42"},
      {"door32", "DOOR32.SYS", "2\r\n5\r\n",
       "Not Logged In or Invalid User Number in DOOR32.SYS! U=0"},
      {"doorsys", "DOOR.SYS", "", "DOOR.SYS cannot be read: "},
      {"doorsys", "DOOR.SYS", door_sys().substr(0, 60),
       "Not Logged In or Invalid User Number in DOOR.SYS! U=0"},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config(std::string("drop_file = ") + c.kind + "\n");
    if (!c.bytes.empty()) s.system.write(c.file, c.bytes);
    EXPECT_FALSE(s.make_kit(s.args()).kit_startup()) << c.message;
    std::string message = c.message;
    if (c.bytes.empty()) message += s.system.file(c.file) + ": open: No such file or directory";
    // The whole list is compared, so there is exactly one message, and the password line of
    // DOOR.SYS does not get into it.
    EXPECT_EQ(s.platform.diagnostics, Lines{message});
    // The drop file is read before the caller is opened, so a refusal sends the caller nothing.
    EXPECT_EQ(s.platform.callers_opened, 0);
    EXPECT_EQ(s.caller().sent, "");
  }
}

TEST(KitDropFile, SocketNumberFromDoor32SysOrTheConfiguration) {
  struct Case {
    const char* what;
    std::string config;
    std::string door32;
    // The socket number the platform must be asked for. A number in the configuration goes before
    // the one in DOOR32.SYS: 9 is asked for, not 7.
    int socket;
  } cases[] = {
      {"DOOR32.SYS telnet", "caller = socket\ndrop_file = door32\n", door32_sys("2", "7"), 7},
      {"configuration wins", "caller = socket\nsocket = 9\ndrop_file = door32\n",
       door32_sys("2", "7"), 9},
      {"configuration with DOOR.SYS", "caller = socket\nsocket = 4\ndrop_file = doorsys\n", "", 4},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config(c.config);
    // An empty entry still writes a DOOR32.SYS, with comm type 0 and handle 0, so in the DOOR.SYS
    // case the 4 must come from the configuration.
    s.system.write("DOOR32.SYS", c.door32.empty() ? door32_sys() : c.door32);
    s.system.write("DOOR.SYS", door_sys());
    // The test platform has no such socket: start-up ends after asking.
    EXPECT_FALSE(s.make_kit(s.args()).kit_startup()) << c.what;
    ASSERT_EQ(s.platform.asked.size(), 1u) << c.what;
    EXPECT_EQ(s.platform.asked[0].kind, "socket");
    EXPECT_EQ(s.platform.asked[0].socket, c.socket) << c.what;
  }
}

TEST(KitDropFile, SocketCallerWithoutASocket) {
  struct Case {
    std::string door32;
    std::string message;
  } cases[] = {
      {door32_sys("1", "1"),
       "DOOR32.SYS names a serial line (comm type 1): serial lines are not supported; the board "
       "must hand the door a telnet socket (comm type 2) or its standard input and output "
       "(caller = stdio)"},
      {door32_sys("0", "0"),
       ", line 1: caller = socket needs the socket's number: DOOR32.SYS with comm type 2, or "
       "socket = N in the kit configuration"},
  };
  for (const Case& c : cases) {
    KitSession s;
    s.write_kit_config("caller = socket\ndrop_file = door32\n");
    s.system.write("DOOR32.SYS", c.door32);
    EXPECT_FALSE(s.make_kit(s.args()).kit_startup());
    ASSERT_EQ(s.platform.diagnostics.size(), 1u);
    const std::string& d = s.platform.diagnostics[0];
    EXPECT_EQ(d.substr(d.size() - c.message.size()), c.message);
    // Both faults are found before the platform is asked for a socket.
    EXPECT_TRUE(s.platform.asked.empty());
  }
}

// On stdio the comm type is the board's business: the caller is on the
// door's standard input and output whatever DOOR32.SYS says.
TEST(KitDropFile, StdioCallerIgnoresTheCommType) {
  // The same drop file with comm type 1 stops a socket caller with the serial line message above.
  KitSession s;
  s.write_kit_config("drop_file = door32\n");
  s.system.write("DOOR32.SYS", door32_sys("1", "1"));
  s.start();
  EXPECT_EQ(s.platform.callers_opened, 1);
}

}  // namespace
}  // namespace zobek::test
