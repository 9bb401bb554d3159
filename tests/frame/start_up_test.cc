// SPDX-License-Identifier: GPL-2.0-or-later
// The door's start-up chain run start to end: the first failing file wins
// and ends the session on its error screen; a missing ZOBEK.CNF reaches only
// the sysop; a caller without ANSI is turned away; the caller's alarm and
// page bell are off during the session and as they were afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "door/frame/run_door.h"
#include "shared/deletion_flags_file.h"
#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// Looks through the raw bytes sent so far and not the screen as it stands, so it also finds text
// that was cleared later.
bool sent_contains(DoorRun& run, const std::string& text) {
  return run.caller().sent.find(text) != std::string::npos;
}

struct FailureCase {
  // Also used as the test's name by the suite below, so it must be unique and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* what;
  std::function<void(DoorRun&)> arrange;
  // The column, counted from 1, where the message starts on row 11. In this table it is (80 -
  // length) / 2: the 46 characters of the CONFIGURE message give 17, the 50 of the MESSNAME.DAT
  // message give 15.
  int x;
  const char* message;
};
// Names the case in test listings.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

void remove_files(DoorRun& run, std::vector<const char*> names) {
  for (const char* name : names) run.door.remove(name);
}

// Cases with one broken file check its message; those with several check the order, since only the
// first file to fail may be named. The order seen here is the config, the screens, then the data
// files.
const FailureCase kFailures[] = {
    {"config_of_two_lines",
     [](DoorRun& r) {
       // The file can be opened but ends too early. This is a different path from a file that
       // cannot be opened, where the caller gets no screen at all (MissingConfigTest).
       r.door.write_lines("ZOBEK.CNF", {"comment", "BOARD"});
     },
     17, "CONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {"config_unreadable_and_screens_missing",
     [](DoorRun& r) {
       // Three files are bad at once. The config is read first, so neither ADM.SCR nor PEOPLE.FIL
       // may be named.
       r.door.write_lines("ZOBEK.CNF", {"comment"});
       remove_files(r, {"ADM.SCR", "PEOPLE.FIL"});
     },
     17, "CONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {"adm_missing", [](DoorRun& r) { remove_files(r, {"ADM.SCR"}); }, 18,
     "ADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {"adm_read_only", [](DoorRun& r) { r.door.make_read_only("ADM.SCR"); }, 18,
     "ADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {"adcrdv_missing", [](DoorRun& r) { remove_files(r, {"ADCRDV.SCR"}); }, 16,
     "ADCRDV.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"adcrdm_missing", [](DoorRun& r) { remove_files(r, {"ADCRDM.SCR"}); }, 16,
     "ADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"adcrd_read_only", [](DoorRun& r) { r.door.make_read_only("ADCRD.SCR"); }, 17,
     "ADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {"category_missing", [](DoorRun& r) { remove_files(r, {"CATEGORY.DAT"}); }, 17,
     "CATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"category_read_only", [](DoorRun& r) { r.door.make_read_only("CATEGORY.DAT"); }, 17,
     "CATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"people_missing", [](DoorRun& r) { remove_files(r, {"PEOPLE.FIL"}); }, 18,
     "PEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"people_read_only", [](DoorRun& r) { r.door.make_read_only("PEOPLE.FIL"); }, 18,
     "PEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"inst_missing", [](DoorRun& r) { remove_files(r, {"INST.SCR"}); }, 17,
     "INST.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"several_missing_first_in_order",
     [](DoorRun& r) {
       // Listed in a different order from the one the door checks them in: ADCRD.SCR comes last
       // here but is the first that the door misses.
       remove_files(r, {"INST.SCR", "PEOPLE.FIL", "CATEGORY.DAT", "ADCRD.SCR"});
     },
     17, "ADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {"screen_before_data",
     [](DoorRun& r) {
       // ADCRDM.SCR is a screen and PEOPLE.FIL is data, so the screen is reported although both
       // are missing.
       remove_files(r, {"PEOPLE.FIL", "ADCRDM.SCR"});
     },
     16, "ADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"deltrk_a_folder", [](DoorRun& r) { r.door.make_folder("DELTRK.DAT"); }, 16,
     "DELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {"messname_unreadable",
     [](DoorRun& r) {
       // An empty MESS.DAT is accepted, which leaves MESSNAME.DAT as the first to fail. A folder
       // of that name exists but cannot be read as a file.
       r.door.write("MESS.DAT", "");
       r.door.make_folder("MESSNAME.DAT");
     },
     15, "MESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
};

class StartUpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartUpFailureTest, FirstFailureEndsOnItsErrorScreen) {
  const FailureCase& c = GetParam();
  DoorRun run;
  c.arrange(run);
  // This key is bait. It must still be waiting in the script at the end, which shows that the menu
  // never asked for one.
  run.caller().type("Q");
  // slept_ms adds up over the life of the clock, so the pause is measured as a difference.
  const int64_t slept_before = run.platform.clock.slept_ms;
  // An error screen is still a session that ran, so the status is 0 and not one of the
  // failed-start values.
  EXPECT_EQ(run.run(), 0);

  VirtualScreen s = run.closing_screen();
  EXPECT_SCREEN(s, c.x, 11, c.message, "@X0C");
  // Compares the entire row, so leftovers beside the message fail too. For x = 17 that is 16
  // spaces and then the message.
  EXPECT_EQ(s.row(11), std::string(c.x - 1, ' ') + c.message);
  EXPECT_EQ(s.row(12), "");
  EXPECT_FALSE(sent_contains(run, "MAIN  MENU"));
  EXPECT_FALSE(run.caller().script_done()) << "the menu took a key";
  // The error screen and the goodbye share a single pause of five seconds.
  EXPECT_EQ(run.platform.clock.slept_ms - slept_before, 5000);
}

INSTANTIATE_TEST_SUITE_P(Files, StartUpFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                           // The text becomes the last part of the test's name, so one case can be
                           // run alone with a filter that ends in, say, adm_missing.
                           return param.param.what;
                         });

TEST(StartUpTest, ConfigErrorReadsNothingElse) {
  DoorRun run;
  // Two lines are too few for the config, so start-up stops at its first step.
  run.door.write_lines("ZOBEK.CNF", {"comment", "BOARD"});
  run.run();
  // load_deletion_flags would have created it.
  EXPECT_FALSE(run.door.exists("DELTRK.DAT"));
  // The goodbye line names no board: bbs_name stays empty.
  EXPECT_EQ(run.closing_screen().row(13), std::string(30, ' ') + "Returning you to...");
}

TEST(StartUpTest, ErrorLeavesTheDeletionFlagsUnsaved) {
  DoorRun run;
  // The janitor offer reads keys before the failing step.
  run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
  // Lets the start get past MESS.DAT, so that the folder made below is what fails.
  run.door.write("MESS.DAT", "");
  run.door.make_folder("MESSNAME.DAT");
  // A valid file of raised flags, so loading it gives no error and leaves the failure to
  // MESSNAME.DAT.
  const std::string flags(kDeletionFlagsSize, '\x01');
  run.door.write("DELTRK.DAT", flags);
  // The file is removed while the janitor offer waits for its key: after the flags were loaded and
  // before MESSNAME.DAT is read. If the error path saved the flags, the file would be back at the
  // end.
  run.caller().then([&] { run.door.remove("DELTRK.DAT"); }).type("N");
  run.run();
  // Proves that the offer was made and the removal ran; without this the last check could not be
  // relied on.
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(run.closing_screen(), 15, 11, "MESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!");
  EXPECT_FALSE(run.door.exists("DELTRK.DAT"));
}

TEST(StartUpTest, CardScreenForReadMessagesIsNotRequired) {
  DoorRun run;
  // Unlike the other card screens in the failure table, this one may be missing at start-up.
  run.door.remove("ADCRDVM.SCR");
  VirtualScreen menu;
  // The screen is copied when the door asks for a key, before the Q is given, because the goodbye
  // replaces the menu.
  run.caller().snapshot(&menu).type("Q");
  run.run();
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
}

TEST(StartUpTest, CleanSessionSavesTheFlagsAndSaysGoodbye) {
  DoorRun run;
  run.caller().type("Q");
  const int64_t slept_before = run.platform.clock.slept_ms;
  EXPECT_EQ(run.run(), 0);
  // Created at start-up with every flag raised, and saved at the end.
  EXPECT_EQ(run.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\x01'));
  EXPECT_SCREEN(run.closing_screen(), 26, 12, "Returning you to... TEST BOARD");
  // The caller's final screen no longer has the goodbye seen above on row 12: it is cleared before
  // the door ends.
  EXPECT_EQ(run.caller().screen().row(12), "");
  EXPECT_EQ(run.platform.clock.slept_ms - slept_before, 5000);
}

TEST(StartUpTest, LocalSessionRunsForTheSysopOnTheLocalScreen) {
  DoorRun run;
  // Written in mixed case while the local user is SYSOP, so the offer depends on a match that
  // ignores case.
  run.door.write_lines("PEOPLE.FIL", {"Sysop"});
  const std::string pcboard_sys = run.system.read("PCBOARD.SYS");
  VirtualScreen offer, menu;
  FakeConsole& console = run.platform.console;
  // The step before each key copies the console's screen at the moment that key is asked for:
  // first the offer, then the menu.
  console.keys.then([&] { offer = console.shown; }).type("y");
  console.keys.then([&] { menu = console.shown; }).type("Q");
  EXPECT_EQ(run.run(/*local=*/true), 0);
  EXPECT_TRUE(console.keys.script_done());
  EXPECT_SCREEN(offer, 19, 12, "Do you wish to sign on as the JANITOR? [Y/N]");
  EXPECT_SCREEN(menu, 52, 1, "***JANITOR MODE***");
  EXPECT_SCREEN(menu, 36, 22, "TEST BOARD");
  EXPECT_TRUE(console.restored);
  // Local mode must not open the caller's line, even though a drop file naming a caller is there.
  EXPECT_EQ(run.platform.callers_opened, 0);
  // The record in the drop file belongs to a caller who is not part of this session, so it must
  // stay byte for byte as it was.
  EXPECT_EQ(run.system.read("PCBOARD.SYS"), pcboard_sys);
}

// What a node that crashed left: its flags' temp file goes at the next
// start; that of a running process (process 1 always runs) stays.
TEST(StartUpTest, TheFlagsTempFileOfADeadNodeIsRemovedAndALiveOnesKept) {
  DoorRun run;
  // Above the highest process number Linux gives out (4194304), so it cannot belong to a running
  // process.
  const std::string dead = deletion_flags_merge_file(999999999);
  const std::string live = deletion_flags_merge_file(1);
  run.door.write(dead, "left by a crash");
  run.door.write(live, "being written");
  run.caller().type("Q");
  EXPECT_EQ(run.run(), kDoorDone);
  EXPECT_FALSE(run.door.exists(dead));
  // The contents are checked as well as the name, so a file that was removed and made again would
  // not pass.
  EXPECT_EQ(run.door.read(live), "being written");
  EXPECT_SCREEN(run.closing_screen(), 26, 12, "Returning you to... TEST BOARD");
}

// ---- ZOBEK.CNF absent -------------------------------------------------------

TEST(MissingConfigTest, OnlyTheSysopIsTold) {
  // The screen says "not found" whatever keeps the file out; the sysop's
  // line says what it is.
  struct Case {
    const char* what;
    const char* reason;
  } cases[] = {
      {"missing", "No such file or directory"},
      {"read-only", "read-only (no write permission)"},
      {"not writable", "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorRun run;
    // Passes calls on to the real file system except for the failure set below. Only the "not
    // writable" case hands it to the run.
    FaultyFileSystem fs(posix_file_system());
    // One side has to be a std::string for this to compare the text; two char pointers would
    // compare addresses.
    if (c.what == std::string("missing")) run.door.remove("ZOBEK.CNF");
    if (c.what == std::string("read-only")) run.door.make_read_only("ZOBEK.CNF");
    if (c.what == std::string("not writable")) {
      // Makes the first open of this file fail with "Permission denied", without depending on the
      // rights of the user who runs the tests.
      fs.fail_call_on("ZOBEK.CNF", FsCall::kOpen, 1);
      run.fs = &fs;
    }
    run.caller().type("Q");
    const std::string pcboard_sys = run.system.read("PCBOARD.SYS");
    EXPECT_EQ(run.run(), kDoorNoDoorDir);
    // Without a local screen the sysop reads all three lines in the diagnostics: the two fixed
    // ones and then the real reason with the path.
    EXPECT_EQ(run.platform.diagnostics,
              (std::vector<std::string>{
                  "ERROR ZOBEK.CNF NOT FOUND", "THIS FILE MUST EXIST TO RUN THIS DOOR",
                  "zobek: the door cannot start: " + run.door.file("ZOBEK.CNF") +
                      ": open: " + c.reason}));
    EXPECT_EQ(run.caller().sent, "");
    EXPECT_EQ(run.platform.callers_opened, 0) << "the kit was started";
    // Three seconds here, against five for the error screens. The total is compared directly, so
    // any other sleep would fail the test.
    EXPECT_EQ(run.platform.clock.slept_ms, 3000);
    EXPECT_EQ(run.system.read("PCBOARD.SYS"), pcboard_sys);
    EXPECT_FALSE(run.door.exists("DELTRK.DAT"));
  }
}

TEST(MissingConfigTest, TheSysopSeesTheTwoLinesAtTheirPlacesDuringThePause) {
  DoorRun run;
  run.door.remove("ZOBEK.CNF");
  VirtualScreen during;
  int64_t pause = 0;
  // Runs inside the door's sleep. The two lines are cleared before the door ends, so this is the
  // moment to copy the screen.
  run.platform.clock.on_sleep = [&](int64_t ms) {
    during = run.platform.console.shown;
    pause = ms;
  };
  // Run as local so that there is a console to show the lines on. They then stay out of the
  // diagnostics, which hold the reason alone.
  EXPECT_EQ(run.run(/*local=*/true), kDoorNoDoorDir);
  EXPECT_EQ(pause, 3000);
  EXPECT_SCREEN(during, 28, 11, "ERROR ZOBEK.CNF NOT FOUND");
  EXPECT_SCREEN(during, 23, 13, "THIS FILE MUST EXIST TO RUN THIS DOOR");
  // Cleared again before the door ends.
  EXPECT_EQ(run.platform.console.shown.row(11), "") << run.platform.console.shown.dump();
  // Standard error gets the reason alone.
  EXPECT_EQ(run.platform.diagnostics,
            std::vector<std::string>{"zobek: the door cannot start: " + run.door.file("ZOBEK.CNF") +
                                     ": open: No such file or directory"});
}

// ---- A wrong path -------------------------------------------------------------

TEST(WrongPathTest, AMissingSystemFolderOrDropFileIsNamedAndFailsTheStart) {
  {
    DoorRun run;
    const std::string nowhere = run.system.file("no/such/dir");
    // Calls run_door directly, with the kit config and the system folder as arguments, to be able
    // to pass a folder that does not exist.
    EXPECT_EQ(run_door(run.platform, run.door.dir(), {run.door.file("zobek.cfg"), nowhere}),
              kDoorNoDropFile);
    EXPECT_EQ(run.platform.diagnostics,
              std::vector<std::string>{"The system folder cannot be read: " + nowhere +
                                       ": list: No such file or directory"});
    EXPECT_EQ(run.caller().sent, "");
  }
  {
    DoorRun run;
    // Here the folder is good and the file is gone. The status is the same as for a bad folder,
    // but the message names the file.
    run.system.remove("PCBOARD.SYS");
    EXPECT_EQ(run.run(), kDoorNoDropFile);
    EXPECT_EQ(
        run.platform.diagnostics,
        std::vector<std::string>{"PCBOARD.SYS cannot be read: " + run.system.file("PCBOARD.SYS") +
                                 ": open: No such file or directory"});
  }
  {
    // A drop file that is there but names no caller keeps the kit's words.
    DoorRun run;
    // The file is readable but has an empty name. The status is again kDoorNoDropFile, so only the
    // message tells this case from a missing file.
    run.write_pcboard_sys("");
    EXPECT_EQ(run.run(), kDoorNoDropFile);
    EXPECT_EQ(
        run.platform.diagnostics,
        std::vector<std::string>{"Not Logged In or Invalid User Number in PCBOARD.SYS! U=17"});
  }
}

TEST(WrongPathTest, EveryStartThatCannotRunHasItsOwnStatus) {
  DoorRun usage;
  // One argument where the call above gives two: with the system folder left out, the start ends
  // as bad usage.
  EXPECT_EQ(run_door(usage.platform, usage.door.dir(), {usage.door.file("zobek.cfg")}),
            kDoorBadUsage);
  DoorRun config;
  // A setting the kit does not accept. The file is found and read, so this is a config error and
  // not a usage error.
  config.door.write("zobek.cfg", "speed = 9600\n");
  EXPECT_EQ(config.run(), kDoorBadKitConfig);
  DoorRun line;
  // Asks for a socket line but gives no socket number, so the settings can be read but there is no
  // line to the caller to open.
  line.door.write("zobek.cfg", "caller = socket\n");
  EXPECT_EQ(line.run(), kDoorNoCallerLine);
  DoorRun fine;
  fine.caller().type("Q");
  EXPECT_EQ(fine.run(), kDoorDone);
  // A normal session leaves the diagnostics empty, so whatever appears there in other tests comes
  // from the fault they arrange.
  EXPECT_TRUE(fine.platform.diagnostics.empty());
}

// Every value of the kit configuration is checked as the file is read:
// status 1 and the line, before the drop file is looked at (there is none
// here, which would otherwise be status 3).
TEST(WrongPathTest, EveryBadKitValueIsStatusOneBeforeTheDropFile) {
  const char* bad[] = {"caller = sockett",        "caller =",
                       "socket = 5x",             "drop_file = door.sys",
                       "caller_name = alias",     "caller_charset = latin1",
                       "local_graphics = maybe",  "keyboard_timeout = 1441",
                       "keyboard_timeout = -1",   "log_file =",
                       "speed = 9600"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    DoorRun run;
    run.door.write("zobek.cfg", std::string("# the kit\n") + line + "\n");
    run.system.remove("PCBOARD.SYS");
    EXPECT_EQ(run.run(), kDoorBadKitConfig);
    ASSERT_EQ(run.platform.diagnostics.size(), 1u);
    EXPECT_EQ(run.platform.diagnostics[0].rfind(
                  "Kit configuration " + run.door.file("zobek.cfg") + ", line 2: ", 0),
              0u)
        << run.platform.diagnostics[0];
  }
}

// ---- A damaged DELTRK.DAT -----------------------------------------------------

TEST(DamagedFlagsTest, ADamagedDeletionFlagsFileIsReplacedAndTheSessionGoesOn) {
  std::string seven(kDeletionFlagsSize, '\0');
  // Right length, wrong value. Flags are told to the sysop counting from 1, so index 6 is flag 7,
  // and the character '7' has the value 55.
  seven[6] = '7';
  struct Case {
    std::string bytes;
    const char* told;
  } cases[] = {
      {"12345", "5 bytes"},
      {seven, "flag 7 is 55"},
      {std::string(kDeletionFlagsSize + 1, '\0'), "23 bytes"},
  };
  // The cases cover a file that is too short (5 bytes), one with a bad value, and one that is a
  // byte too long (22 + 1 = 23).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    DoorRun run;
    run.door.write("DELTRK.DAT", c.bytes);
    run.caller().type("Q");
    EXPECT_EQ(run.run(), kDoorDone);
    EXPECT_SCREEN(run.closing_screen(), 26, 12, "Returning you to... TEST BOARD");
    // Nothing is kept from the damaged file: even the 21 valid zeros of the second case end up
    // raised.
    EXPECT_EQ(run.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\x01'));
    EXPECT_EQ(
        run.platform.diagnostics,
        std::vector<std::string>{"zobek: " + run.door.file("DELTRK.DAT") + ": read: " + c.told +
                                 " (a DELTRK.DAT is 22 flags of 0 and 1): taken as "
                                 "missing, every flag raised"});
  }
}

// ---- No ANSI ----------------------------------------------------------------

TEST(NoAnsiTest, CallerIsTurnedAwayAndHisRecordGoesBackAsItCame) {
  DoorRun run;
  run.write_pcboard_sys("JOHN DOE", /*graphics=*/false);
  const std::string pcboard_sys = run.system.read("PCBOARD.SYS");
  // The caller lets the kit's ANSI question pass without an answer. The Q after it is not a yes,
  // so he still counts as having no ANSI.
  run.caller().silent_waits(1).type("Q");
  EXPECT_EQ(run.run(), 0);
  const std::string& sent = run.caller().sent;
  const std::string message = "YOU MUST HAVE ANSI TO PROCEED.... SORRY!! ";
  // Must be an ASSERT, because the position found here is used to cut the string below, and substr
  // throws if the text is missing.
  ASSERT_NE(sent.find(message), std::string::npos) << sent;
  // Nothing after it but the kit's close-down, which shows nothing here.
  EXPECT_EQ(sent.substr(sent.find(message)), message);
  EXPECT_EQ(run.system.read("PCBOARD.SYS"), pcboard_sys);
  // He is turned away before the flags are loaded; loading would have created the file.
  EXPECT_FALSE(run.door.exists("DELTRK.DAT"));
  // The five seconds of the message; the kit's ANSI question waited for
  // keys, which is no delay.
  EXPECT_EQ(run.platform.clock.slept_ms, 5000);
}

// ---- The caller's alarm and page bell ---------------------------------------

TEST(CallerSettingsTest, BellOffDuringTheSessionAndRestoredAfterwards) {
  struct Setting {
    const char* alarm;
    const char* bell;
  };
  // Both settings on, then each one off in turn. The mixed cases show that each value is restored
  // to what it was and not simply switched on.
  for (Setting before : {Setting{"-1", "-1"}, Setting{" 0", "-1"}, Setting{"-1", " 0"}}) {
    DoorRun run;
    PcboardSys sys;
    sys.caller_alarm = before.alarm;
    sys.page_bell = before.bell;
    run.system.write("PCBOARD.SYS", sys.bytes());
    // A BEL that begins an output text is not sent while both are off.
    run.door.write("ADM.SCR", "\aADM.SCR");
    run.caller().wait(1).type("Q");
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.caller().sent.find('\a'), std::string::npos)
        << "alarm " << before.alarm << ", bell " << before.bell;
    // Shows that the main screen did go out, so the missing BEL means it was held back and not
    // that nothing was sent.
    EXPECT_NE(run.caller().sent.find("ADM.SCR"), std::string::npos);
    // Compares the whole record, so restoring the two settings must not disturb the other fields.
    EXPECT_EQ(run.system.read("PCBOARD.SYS"), sys.bytes());
  }
}

}  // namespace
}  // namespace zobek::test
