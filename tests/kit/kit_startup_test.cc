// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up and close-down: the command line, the kit configuration,
// PCBOARD.SYS and its round trip, LOCAL mode and the event warning.
#include <gtest/gtest.h>

#include "door/kit/kit.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/memory_file_system.h"

namespace zobek::test {
namespace {

using Lines = std::vector<std::string>;

TEST(KitStartup, TooFewArgumentsShowUsage) {
  KitSession s;
  // One argument is too few, yet the door name is already taken from it, without folder and
  // extension, because the usage text needs it. The check comes before any caller line is opened.
  Kit& kit = s.make_kit({"/some/where/prokit.cnf"});
  EXPECT_FALSE(kit.kit_startup());
  EXPECT_EQ(kit.door_name(), "prokit");
  EXPECT_EQ(s.platform.diagnostics, (Lines{"Usage:   prokit CONFIG_FILE SYSTEM_DIR [LOCAL]",
                                           "Example: prokit prokit.cfg /var/spool/bbs/node1",
                                           " Invalid command parameters"}));
  EXPECT_EQ(s.platform.callers_opened, 0);
  EXPECT_EQ(kit.screen().row(3), " Invalid command parameters");
}

TEST(KitStartup, DoorNameIsTheConfigBaseName) {
  KitSession s;
  Kit& kit = s.start();
  EXPECT_EQ(kit.door_name(), "zobek");
  // A name set by the door replaces the one derived from zobek.cfg and is kept exactly as given,
  // capitals included.
  kit.set_door_name("ZOBEK");
  EXPECT_EQ(kit.door_name(), "ZOBEK");
}

TEST(KitStartup, NoCallerInPcboardSys) {
  struct Case {
    const char* what;
    std::string bytes;  // "" for no file
    std::string message;
  } cases[] = {
      // A file that cannot be read is no caller's fault: the message names
      // it and the reason.
      {"missing", "",
       "PCBOARD.SYS cannot be read: $DIR/PCBOARD.SYS: open: No such file or directory"},
      {"blank name",
       [] {
         PcboardSys p;
         p.name = "";
         return p.bytes();
       }(),
       "Not Logged In or Invalid User Number in PCBOARD.SYS! U=17"},
      {"NUL name",
       [] {
         PcboardSys p;
         // The name field is 25 bytes wide. Filled with NULs it counts as blank, just like the
         // empty name above, and gives the same message.
         p.name = std::string(25, '\0');
         return p.bytes();
       }(),
       "Not Logged In or Invalid User Number in PCBOARD.SYS! U=17"},
      {"too short", PcboardSys{}.bytes().substr(0, 100),
       "Not Logged In or Invalid User Number in PCBOARD.SYS! U=17"},
  };
  for (const Case& c : cases) {
    KitSession s;
    // The fixture supplies a PCBOARD.SYS of its own, so the "missing" case has to remove it; the
    // other cases overwrite it.
    if (c.bytes.empty())
      s.system.remove("PCBOARD.SYS");
    else
      s.system.write("PCBOARD.SYS", c.bytes);
    Kit& kit = s.make_kit(s.args());
    EXPECT_FALSE(kit.kit_startup()) << c.what;
    std::string message = c.message;
    // The folder's path is known only at run time, so the table writes $DIR for it. Messages
    // without the mark stay as they are.
    const size_t dir_at = message.find("$DIR");
    if (dir_at != std::string::npos) message.replace(dir_at, 4, s.system.path());
    EXPECT_EQ(s.platform.diagnostics, Lines{message}) << c.what;
    // An unreadable file and a record without a caller are the same kind of failure to the door,
    // though their messages differ. In both, start-up stops before the caller line is opened, so
    // nothing can be sent.
    EXPECT_EQ(kit.startup_failure_kind(), Kit::StartupFailure::kDropFile) << c.what;
    EXPECT_EQ(s.platform.callers_opened, 0) << c.what;
    EXPECT_EQ(s.caller().sent, "") << c.what;
  }
}

TEST(KitStartup, PcboardSysNameMatchesIgnoringCase) {
  KitSession s;
  // The upper-case file has to go first, or the kit could find that one and the test would prove
  // nothing about case.
  s.system.remove("PCBOARD.SYS");
  s.system.write("pcboard.sys", PcboardSys{}.bytes());
  Kit& kit = s.start();
  EXPECT_EQ(kit.caller_name(), "JOHN DOE");
}

TEST(KitStartup, BadKitConfiguration) {
  KitSession s;
  s.write_kit_config("# kit\ncaller = stdio\nspeed = 9600\n");
  Kit& kit = s.make_kit(s.args());
  EXPECT_FALSE(kit.kit_startup());
  EXPECT_EQ(s.platform.diagnostics, Lines{"Kit configuration " + s.door.file("zobek.cfg") +
                                          ", line 3: unknown key \"speed\""});
  EXPECT_EQ(s.caller().sent, "");
}

TEST(KitStartup, UnreadableKitConfiguration) {
  KitSession s;
  Kit& kit = s.make_kit({s.door.file("missing.cfg"), s.system.path()});
  EXPECT_FALSE(kit.kit_startup());
  // The path appears twice: once from the kit, which says what it was reading, and once in the
  // file system's own reason.
  EXPECT_EQ(s.platform.diagnostics, Lines{"Kit configuration " + s.door.file("missing.cfg") +
                                          " cannot be read: " + s.door.file("missing.cfg") +
                                          ": open: No such file or directory"});
  EXPECT_EQ(kit.startup_failure_kind(), Kit::StartupFailure::kKitConfig);
}

TEST(KitStartup, AFolderThatIsNotThereIsNamedRatherThanItsDropFile) {
  for (const std::string kind : {"pcboard", "door32", "doorsys"}) {
    KitSession s;
    s.write_kit_config("drop_file = " + kind + "\n");
    const std::string nowhere = s.system.file("no/such/dir");
    Kit& kit = s.make_kit({s.door.file("zobek.cfg"), nowhere});
    EXPECT_FALSE(kit.kit_startup());
    // The reason comes from listing the folder, not from opening a drop file in it, so the message
    // is the same for all three kinds.
    EXPECT_EQ(s.platform.diagnostics, Lines{"The system folder cannot be read: " + nowhere +
                                            ": list: No such file or directory"})
        << kind;
    EXPECT_EQ(kit.startup_failure_kind(), Kit::StartupFailure::kDropFile);
  }
}

TEST(KitStartup, TheKitsOwnFilesGoThroughTheDoorsFileSystem) {
  // A failing disk under the kit configuration and the drop file, read and
  // written back, is told with its reason like any other file.
  struct Case {
    const char* what;
    FsCall call;
    const char* file;
    const char* expected;
  } cases[] = {
      {"configuration", FsCall::kRead, "zobek.cfg",
       "Kit configuration $CFG cannot be read: $CFG: read: Input/output error"},
      {"drop file", FsCall::kOpen, "PCBOARD.SYS",
       "PCBOARD.SYS cannot be read: $SYS/PCBOARD.SYS: open: Permission denied"},
  };
  for (const Case& c : cases) {
    KitSession s;
    FaultyFileSystem fs(posix_file_system());
    fs.fail_call_on(c.file, c.call, 1);
    // The same door folder is used again, but reached through the failing file system. The kit is
    // built here rather than by make_kit so that it gets this DoorDir; fs and door are declared
    // before it and therefore outlive it.
    const DoorDir door(s.door.path(), &fs);
    Kit kit(s.platform, door, s.args());
    EXPECT_FALSE(kit.kit_startup()) << c.what;
    std::string expected = c.expected;
    // $CFG stands twice in the expected text, so the replacement repeats until none is left. It
    // ends because the path put in does not contain the mark.
    for (size_t at; (at = expected.find("$CFG")) != std::string::npos;) {
      expected.replace(at, 4, s.door.file("zobek.cfg"));
    }
    for (size_t at; (at = expected.find("$SYS")) != std::string::npos;) {
      expected.replace(at, 4, s.system.path());
    }
    EXPECT_EQ(s.platform.diagnostics, Lines{expected}) << c.what;
  }

  KitSession s;
  FaultyFileSystem fs(posix_file_system());
  const DoorDir door(s.door.path(), &fs);
  Kit kit(s.platform, door, s.args());
  ASSERT_TRUE(kit.kit_startup());
  // The fault is set after a successful start-up, so the record is read normally and only the
  // write at close-down fails. kit_shutdown then reports the reason in diagnostics.
  fs.fail_call_on("PCBOARD.SYS", FsCall::kWrite, 1, Fault::kNoSpace);
  kit.kit_shutdown(false);
  EXPECT_EQ(s.platform.diagnostics,
            Lines{"PCBOARD.SYS could not be written back: " + s.system.file("PCBOARD.SYS") +
                  ": write: No space left on device"});
}

TEST(KitStartup, RelativeConfigIsInTheDoorDirectory) {
  KitSession s;
  // The bare file name is looked up in the door directory, not in the directory the test runs in;
  // opening the caller line shows that the configuration was read.
  Kit& kit = s.make_kit({"zobek.cfg", s.system.path()});
  EXPECT_TRUE(kit.kit_startup());
  EXPECT_EQ(s.platform.callers_opened, 1);
}

TEST(KitStartup, CallerLineThatCannotBeOpened) {
  KitSession s;
  // A socket the test platform has no line for.
  s.write_kit_config("caller = socket\nsocket = 77\n");
  Kit& kit = s.make_kit(s.args());
  EXPECT_FALSE(kit.kit_startup());
  ASSERT_EQ(s.platform.diagnostics.size(), 1u);
  EXPECT_EQ(s.platform.diagnostics[0].rfind("Kit configuration " + s.door.file("zobek.cfg") +
                                                ", line 1: caller \"socket\" cannot be opened",
                                            0),
            0u)
      << s.platform.diagnostics[0];
}

TEST(KitStartup, LocalModeNeedsNoPcboardSysAndWritesNone) {
  KitSession s;
  s.system.remove("PCBOARD.SYS");
  Kit& kit = s.start(/*local=*/true);
  EXPECT_TRUE(kit.local_mode());
  EXPECT_EQ(kit.caller_name(), "SYSOP");
  EXPECT_TRUE(kit.caller_has_ansi());
  kit.display("hello");
  kit.delay_ms(10);
  // Close-down would be the moment to write a record back; the check below shows that LOCAL mode
  // does not create one. It also gives the terminal back, which console.restored records.
  kit.kit_shutdown(false);
  EXPECT_FALSE(s.system.exists("PCBOARD.SYS"));
  EXPECT_EQ(s.platform.callers_opened, 0);
  EXPECT_EQ(s.caller().sent, "");
  EXPECT_EQ(s.platform.console.shown.row(1), "hello");
  EXPECT_TRUE(s.platform.console.restored);
}

TEST(KitStartup, LocalModeFollowsLocalGraphics) {
  KitSession s;
  s.write_kit_config("local_graphics = no\n");
  Kit& kit = s.start(/*local=*/true);
  EXPECT_FALSE(kit.caller_has_ansi());
}

TEST(KitStartup, LocalModeMessagesGoToTheConsole) {
  KitSession s;
  s.write_kit_config("local_graphics = sometimes\n");
  Kit& kit = s.make_kit(s.args(/*local=*/true));
  EXPECT_FALSE(kit.kit_startup());
  EXPECT_TRUE(s.platform.diagnostics.empty());
  // "Kit configuration " is 18 characters long. The comparison stops there because the path that
  // follows differs from run to run.
  EXPECT_EQ(s.platform.console.shown.row(1).substr(0, 18), "Kit configuration ");
  // The console is restored although start-up failed and kit_shutdown was not called, so a failed
  // start does not leave the terminal changed.
  EXPECT_TRUE(s.platform.console.restored);
}

TEST(KitStartup, LocalModeWithoutTerminal) {
  KitSession s;
  // With no console to show the message on, it goes to diagnostics, unlike the configuration error
  // in the test before.
  s.platform.has_console = false;
  Kit& kit = s.make_kit(s.args(/*local=*/true));
  EXPECT_FALSE(kit.kit_startup());
  EXPECT_EQ(s.platform.diagnostics,
            Lines{"LOCAL mode needs a terminal on standard input and output"});
}

TEST(KitStartup, EventShortensTheTimeLimit) {
  KitSession s;
  PcboardSys sys;
  sys.minutes = 60;
  sys.event_time = "10:25";
  sys.event_flag = 'X';
  s.write_pcboard_sys(sys);
  Kit& kit = s.start();  // the clock starts at 10:00:00
  kit.delay_ms(0);
  VirtualScreen screen = s.caller().screen();
  EXPECT_EQ(screen.row(1),
            "Time limit reduced from (60) because an event is scheduled in 25 minutes.");
  EXPECT_EQ(screen.colour_code(1, 1), "@X0F");
  // The event leaves 25 minutes, which is 50 waits of 30 seconds. The 49th ends at 24:30 with the
  // session still open; the 50th reaches 25:00 and returns 227.
  for (int i = 0; i < 49; ++i) ASSERT_EQ(kit.get_key_timed(30000), 255) << i;
  EXPECT_FALSE(kit.session_over());
  EXPECT_EQ(kit.get_key_timed(30000), 227);
  EXPECT_TRUE(kit.session_over());
  EXPECT_EQ(s.platform.clock.now_ms(), 25 * 60000);
}

TEST(KitStartup, EventsThatDoNotShortenTheLimit) {
  struct Case {
    const char* time;
    char flag;
  } cases[] = {
      {"09:00", 'X'},  // past: tomorrow's, long after the caller's hour
      {"10:30", ' '},  // not active
      {"11:30", '1'},  // after the caller's time
      {"1O:30", 'X'},  // no time
  };
  for (const Case& c : cases) {
    KitSession s;
    PcboardSys sys;
    sys.event_time = c.time;
    sys.event_flag = c.flag;
    s.write_pcboard_sys(sys);
    Kit& kit = s.start();
    kit.delay_ms(0);
    EXPECT_EQ(s.caller().sent, "") << c.time;
    // The default limit of 60 minutes must stay whole: 119 waits of 30 seconds end at 59:30, and
    // the next one reaches the hour and gives 227. A limit shortened by mistake would end the
    // session inside this loop.
    for (int i = 0; i < 119; ++i) kit.get_key_timed(30000);
    EXPECT_FALSE(kit.session_over()) << c.time;
    EXPECT_EQ(kit.get_key_timed(30000), 227) << c.time;
  }
}

TEST(KitStartup, EventActiveWithFlagOne) {
  KitSession s;
  PcboardSys sys;
  sys.event_time = "10:05";
  // '1' marks an event as active just as 'X' does. At 10:05 it comes before the caller's 60
  // minutes are up, so the limit drops to 5.
  sys.event_flag = '1';
  s.write_pcboard_sys(sys);
  Kit& kit = s.start();
  kit.delay_ms(0);
  EXPECT_EQ(s.caller().screen().row(1),
            "Time limit reduced from (60) because an event is scheduled in 5 minutes.");
}

// Every byte the door does not change is a distinct value, so any byte
// the kit rewrote by mistake shows.
std::string marked_record(size_t size) {
  PcboardSys sys;
  sys.size = size;
  sys.graphics = false;
  sys.minutes = 0xFFFF;  // odd: the kit clamps it, the file keeps it
  sys.language = ".XX9";
  std::string bytes = sys.bytes();
  for (size_t i = 0; i < bytes.size(); ++i) {
    // These ranges hold values the kit must be able to read, so they stay as PcboardSys made them.
    // The others get a value from 0x80 to 0xE3, outside ASCII: byte 20 becomes 0x94.
    bool field = (i >= 84 && i < 109) || i < 8 || i == 11 || (i >= 109 && i < 112);
    if (!field) bytes[i] = static_cast<char>(0x80 + i % 100);
  }
  // The name is padded with NULs, so a kit that wrote it back padded with blanks would show. The
  // length 25 is needed because a string built from the literal alone would end at the first NUL.
  bytes.replace(84, 25, std::string("ANN LEE\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 25));
  return bytes;
}

TEST(KitStartup, PcboardSysRoundTripKeepsUnchangedBytes) {
  for (size_t size : {size_t{128}, size_t{144}, size_t{150}}) {
    KitSession s;
    const std::string original = marked_record(size);
    s.system.write("PCBOARD.SYS", original);
    // The record denies graphics, so the kit asks, and this cursor report answers yes. That is why
    // byte 11 is the one difference expected in the file.
    s.caller().key("\x1b[1;1R");
    Kit& kit = s.start();
    ASSERT_TRUE(kit.caller_has_ansi()) << size;
    EXPECT_EQ(kit.caller_name(), "ANN LEE");
    // 0xFFFF is clamped to 1 for the session only. The comparison at the end shows that the file
    // keeps its original bytes.
    EXPECT_EQ(kit.session_record().minutes_remaining(), 1);
    // The door turns alarm and bell off and puts them back.
    SessionRecord& r = kit.session_record();
    std::string alarm = r.caller_alarm(), bell = r.page_bell();
    r.set_caller_alarm(" 0");
    r.set_page_bell(" 0");
    r.set_caller_alarm(alarm);
    r.set_page_bell(bell);
    kit.kit_shutdown(false);
    std::string expected = original;
    expected[11] = 'Y';  // ANSI found
    EXPECT_EQ(s.system.read("PCBOARD.SYS"), expected) << size;
  }
}

TEST(KitStartup, PcboardSysWrittenWithTheDoorsChanges) {
  KitSession s;
  Kit& kit = s.start();
  kit.session_record().set_caller_alarm(" 0");
  kit.kit_shutdown(false);
  kit.kit_shutdown(false);  // a second close-down does nothing
  std::string expected = PcboardSys{}.bytes();
  // The alarm takes two bytes at offset 6. Graphics was already set in this record, so nothing
  // else may differ.
  expected.replace(6, 2, " 0");
  EXPECT_EQ(s.system.read("PCBOARD.SYS"), expected);
}

TEST(KitStartup, BannerOnlyWhenAsked) {
  for (bool banner : {false, true}) {
    // Each case needs a fresh session, since a kit that has been closed ignores a second
    // close-down and would not show the banner.
    KitSession s;
    Kit& kit = s.start();
    kit.kit_shutdown(banner);
    bool shown = s.caller().sent.find("Returning to system.  Please wait...") != std::string::npos;
    EXPECT_EQ(shown, banner);
  }
}

// The configuration, the drop file and its write-back all go through the
// door directory's file system: a door on another one never reaches the disk.
TEST(KitStartup, EveryFileThroughTheDoorDirectorysFileSystem) {
  for (const char* drop_file : {"pcboard", "door32", "doorsys"}) {
    MemoryFileSystem fs;
    ASSERT_TRUE(fs.add_dir("/door") && fs.add_dir("/node"));
    ASSERT_TRUE(fs.put("/door/zobek.cfg", std::string("caller = stdio\ndrop_file = ") + drop_file));
    ASSERT_TRUE(fs.put("/node/PCBOARD.SYS", PcboardSys{}.bytes()));
    ASSERT_TRUE(fs.put("/node/DOOR32.SYS", "0\n0\n0\nB\n5\nANN LEE\nANN\n10\n30\n1\n1\n"));
    std::string door_sys;
    for (int i = 1; i <= 20; ++i) door_sys += (i == 10 ? "BOB LEE" : "1") + std::string("\r\n");
    ASSERT_TRUE(fs.put("/node/DOOR.SYS", door_sys));
    FakePlatform platform;
    // Both folders exist only in the memory file system, so a read that went to the disk instead
    // would make start-up fail.
    Kit kit(platform, DoorDir("/door", &fs), {"zobek.cfg", "/node"});
    ASSERT_TRUE(kit.kit_startup()) << drop_file;
    EXPECT_EQ(kit.caller_name(), drop_file == std::string("pcboard")  ? "JOHN DOE"
                                 : drop_file == std::string("door32") ? "ANN LEE"
                                                                      : "BOB LEE");
    kit.kit_shutdown(false);
    // back() may not be called on an empty list, so emptiness is checked first. Only the pcboard
    // kind is expected to write its record at close-down; the other two are just read.
    const bool written_back = !fs.writes.empty() && fs.writes.back().path == "/node/PCBOARD.SYS";
    EXPECT_EQ(written_back, drop_file == std::string("pcboard")) << drop_file;
  }
}

}  // namespace
}  // namespace zobek::test
