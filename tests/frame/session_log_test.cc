// SPDX-License-Identifier: GPL-2.0-or-later
// The door's lines in the sysop's log, from whole sessions with the
// scripted caller: the start and how the session ended, every ad placed,
// edited or deleted (by its seller or a janitor), every message left, read
// or answered (never its text), every error screen; a caller's name with
// control bytes in it stays on its own line; the kit setting log_file
// moves the log or turns it off, and a log that cannot be written stops
// nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/frame/door_exit_status.h"
#include "door/frame/session_events.h"
#include "shared/records.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// The sample is 19 characters of date and time, 6 of offset and 1 space, which makes 26. A change
// to the log's time format must change this width too, or the expected lines below stop matching.
constexpr size_t kTimeWidth = 26;  // "2026-12-21T10:00:00+00:00 "

// The log's lines without their times.
std::vector<std::string> logged(const TempDir& door, const std::string& name = "ZOBEK.LOG") {
  // Only text that ends in a newline becomes an entry, so an empty log gives an empty vector and a
  // last line cut off before its newline is left out of the result.
  std::vector<std::string> lines;
  const std::string text = door.read(name);
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    // Relies on each line starting with the full time. With at = 0 and end = 40 this takes the 14
    // characters from 26 to 39.
    lines.push_back(text.substr(at + kTimeWidth, end - at - kTimeWidth));
  }
  return lines;
}

const char kStart[] =
    "zobek/1 [JOHN DOE] session start: drop file PCBOARD.SYS, line stdio, ANSI yes, charset cp437";

// Category 3 holds JANE ROE's ads Aa and Cc and the caller's Bb and Dd; he
// is on the janitor list and answers the offer at once.
void own_ads(DoorRun& run, bool janitor) {
  // A missing flags file would be created with every flag raised, so zeros are written to start
  // the session with none raised.
  run.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
  // The list has the name in lower case while the drop file says JOHN DOE, so the offer, and with
  // it the key typed below, depends on a match that ignores case.
  run.door.write_lines("PEOPLE.FIL", {"john doe"});
  // The sellers alternate so that a number typed in a script means different ads: the caller's own
  // ads count Bb as 1 and Dd as 2, while a janitor counts all four and finds Cc at 3.
  write_ads(run.door, 3,
            {test_ad("JANE ROE", "Aa"), test_ad("JOHN DOE", "Bb"), test_ad("JANE ROE", "Cc"),
             test_ad("JOHN DOE", "Dd")});
  // The offer comes before the main menu, so this key has to be first in the script. Call own_ads
  // before typing anything else.
  run.caller().type(janitor ? "Y" : "N");
}

// One scripted session and the log it must leave. The expected lines may hold $DOOR, which the
// loop below replaces with the door folder's path, known only once the run exists.
struct SessionCase {
  const char* name;
  std::function<void(DoorRun&)> script;
  std::vector<std::string> lines;  // after the start line
};

TEST(SessionLogTest, EachKindOfEventIsOneLine) {
  const SessionCase cases[] = {
      {"place",
       [](DoorRun& run) {
         run.caller().type("P").type("3\r").type("Oak table\r555-1234\rX1\r100\r");
         run.caller().type("Solid oak\r\r").type("S").type("Q");
       },
       {"zobek/1 [JOHN DOE] ad placed in 03 \"CATEGORY 3\": \"Oak table\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"edit",
       [](DoorRun& run) {
         own_ads(run, false);
         run.caller().type("E").type("3\r").type("2\r").type("x\r").type("\r\r\r").type("\r");
         run.caller().type("S").type("Q").type("Q");
       },
       {"zobek/1 [JOHN DOE] ad edited in 03 \"CATEGORY 3\": \"Ddx\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"delete own",
       [](DoorRun& run) {
         own_ads(run, false);
         run.caller().type("D").type("3\r").type("1\r").type("Y").type("Q").type("Q");
       },
       {"zobek/1 [JOHN DOE] ad deleted in 03 \"CATEGORY 3\": \"Bb\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"janitor delete",
       [](DoorRun& run) {
         own_ads(run, true);
         run.caller().type("D").type("3\r").type("3\r").type("Y").type("Q").type("Q");
       },
       {"zobek/1 [JOHN DOE] janitor deleted the ad of \"JANE ROE\" in 03 \"CATEGORY 3\": \"Cc\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"message left",
       [](DoorRun& run) {
         write_ads(run.door, 3, {test_ad("JANE ROE", "Oak table", "100")});
         run.caller().type("V").type("C").type("3\r").type("\r").type("1\r").type("L");
         run.caller().type("555-1234\r").type("Is it still for sale?\r\r").type("S");
         run.caller().type("Q").type("Q").type("Q");
       },
       {"zobek/1 [JOHN DOE] message left for \"JANE ROE\" about \"Oak table\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"message read and answered",
       [](DoorRun& run) {
         write_mail(run, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
         run.caller().type("M").type("L").type("\r").type("Yes, sorry\r\r").type("S");
         run.caller().type("Q").type("Q");
       },
       // Read when the caller leaves it, after his answer.
       {"zobek/1 [JOHN DOE] message answered to \"ANN LEE\" about \"RED BIKE\"",
        "zobek/1 [JOHN DOE] message read from \"ANN LEE\" about \"RED BIKE\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"message kept",
       [](DoorRun& run) {
         write_mail(run, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
         run.caller().type("M").type("K").type("Q");
       },
       {"zobek/1 [JOHN DOE] message kept unread from \"ANN LEE\" about \"RED BIKE\"",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"janitor reads",
       [](DoorRun& run) {
         run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
         write_mail(run, {mail("JANE ROE", "BOB", "TV", {"TV?"})}, {"JANE ROE"});
         run.caller().type("Y").type("M").type("Q").type("Q");
       },
       {"zobek/1 [JOHN DOE] janitor shown the message from \"BOB\" to \"JANE ROE\" about \"TV\" "
        "(left unread)",
        "zobek/1 [JOHN DOE] session end: quit"}},
      {"error screen of a store",
       [](DoorRun& run) {
         run.door.write("AD03.dat", "");
         run.door.make_read_only("AD03.dat");
         run.caller().type("P").type("3\r").type("Oak table\r\r\r\r").type("\r").type("S");
       },
       {"zobek/1 [JOHN DOE] error screen 3 (AD03.dat, category 03): $DOOR/AD03.dat: open: "
        "read-only (no write permission)",
        "zobek/1 [JOHN DOE] session end: error 3"}},
      {"error screen at start-up",
       [](DoorRun& run) { run.door.remove("ADCRDV.SCR"); },
       {"zobek/1 [JOHN DOE] error screen 8 (ADCRDV.SCR): $DOOR/ADCRDV.SCR: open: No such file or "
        "directory",
        "zobek/1 [JOHN DOE] session end: error 8"}},
      {"three silent minutes",
       [](DoorRun& run) { run.caller().silent_waits(6); },
       {"zobek/1 [JOHN DOE] session end: time-out"}},
      {"carrier lost",
       [](DoorRun& run) { run.caller().type("I").hang_up(); },
       {"zobek/1 [JOHN DOE] session end: carrier lost"}},
      {"time limit",
       [](DoorRun& run) {
         run.write_pcboard_sys("JOHN DOE", true, 1);
         run.caller().type("I").silent_waits(4);
       },
       {"zobek/1 [JOHN DOE] session end: time limit"}},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    c.script(run);
    EXPECT_EQ(run.run(), 0);
    std::vector<std::string> expected{kStart};
    for (std::string line : c.lines) {
      const size_t at = line.find("$DOOR");
      if (at != std::string::npos) line.replace(at, 5, run.door.path());
      expected.push_back(line);
    }
    EXPECT_EQ(logged(run.door), expected);
    // A message's text never goes in.
    const std::string log = run.door.read("ZOBEK.LOG");
    for (const char* text : {"Is it", "Yes, sorry", "TV?", "Solid oak"}) {
      EXPECT_EQ(log.find(text), std::string::npos) << text;
    }
  }
}

TEST(SessionLogTest, EveryErrorScreenNamesItsFileAndTheDetail) {
  StartedKit started;
  const DoorDir dir = started.door.dir();
  // The session is built by hand and never run, so the text can be checked for all twelve numbers
  // without arranging twelve failures.
  DoorSession s(*started.kit, dir);
  // The order follows the DoorError numbers, error n standing at files[n - 1]. Error 3 is the ad
  // file of a category and the only entry that shows the category, with two digits.
  const char* files[] = {"ZOBEK.CNF",    "PEOPLE.FIL", "AD07.dat, category 07",
                         "CATEGORY.DAT", "MESS.DAT",   "MESSNAME.DAT",
                         "ADM.SCR",      "ADCRDV.SCR", "ADCRDM.SCR",
                         "ADCRD.SCR",    "INST.SCR",   "DELTRK.DAT"};
  for (int n = 1; n <= 12; ++n) {
    s.error_number = static_cast<DoorError>(n);
    // Set for every number, so the test also fails if an error other than 3 starts to mention the
    // category.
    s.error_category = 7;
    // With no detail the text stops at the bracket; the second check below has the colon and the
    // detail added after it.
    s.error_detail = "";
    const std::string plain = "error screen " + std::to_string(n) + " (" + files[n - 1] + ")";
    EXPECT_EQ(error_screen_text(s), plain);
    s.error_detail = "/bbs/zobek/X: write: No space left on device";
    EXPECT_EQ(error_screen_text(s), plain + ": /bbs/zobek/X: write: No space left on device");
  }
}

TEST(SessionLogTest, LocalModeNoAnsiAndAMissingDropFile) {
  {
    DoorRun run;
    // In local mode the keys come from the console, so run.caller() has no part in this session.
    run.platform.console.keys.type("Q");
    EXPECT_EQ(run.run(/*local=*/true), 0);
    EXPECT_EQ(logged(run.door),
              (std::vector<std::string>{"zobek/local [SYSOP] session start: drop file none, line "
                                        "local, ANSI yes, charset cp437",
                                        "zobek/local [SYSOP] session end: quit"}));
  }
  {
    DoorRun run;
    run.write_pcboard_sys("JOHN DOE", /*graphics=*/false);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(logged(run.door),
              (std::vector<std::string>{"zobek/1 [JOHN DOE] session start: drop file PCBOARD.SYS, "
                                        "line stdio, ANSI no, charset cp437",
                                        "zobek/1 [JOHN DOE] session end: no ANSI"}));
  }
  {
    DoorRun run;
    run.system.remove("PCBOARD.SYS");
    // Without a drop file there is no caller to name, so the line has no bracketed name, and no
    // "session end" follows because no session began.
    EXPECT_EQ(run.run(), kDoorNoDropFile);
    EXPECT_EQ(logged(run.door),
              std::vector<std::string>{
                  "zobek the door did not start: PCBOARD.SYS cannot be read: " +
                  run.system.file("PCBOARD.SYS") + ": open: No such file or directory"});
  }
}

TEST(SessionLogTest, ACallersNameWithControlBytesStaysOnItsOwnLines) {
  DoorRun run;
  run.write_pcboard_sys("EVE\x1b[2J\nFAKE\a\x7f");
  run.caller().type("Q");
  EXPECT_EQ(run.run(), 0);
  const std::string log = run.door.read("ZOBEK.LOG");
  for (const char c : log) {
    EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 32 && c != 127))
        << static_cast<int>(c);
  }
  EXPECT_EQ(logged(run.door),
            (std::vector<std::string>{
                "zobek/1 [EVEFAKE] session start: drop file PCBOARD.SYS, line stdio, ANSI yes, "
                "charset cp437",
                "zobek/1 [EVEFAKE] session end: quit"}));
}

TEST(SessionLogTest, TheKitSettingMovesTheLogOrTurnsItOff) {
  {
    DoorRun run;
    run.door.write("zobek.cfg", "caller = stdio\nlog_file = logs/door.log\n");
    // The folder is made by the test before the run. The relative path in the setting is taken
    // from the door's folder.
    ASSERT_EQ(::mkdir(run.door.file("logs").c_str(), 0755), 0);
    run.caller().type("Q");
    EXPECT_EQ(run.run(), 0);
    EXPECT_FALSE(run.door.exists("ZOBEK.LOG"));
    EXPECT_EQ(logged(run.door, "logs/door.log").size(), 2u);
  }
  {
    DoorRun run;
    run.door.write("zobek.cfg", "caller = stdio\nlog_file = NONE\n");
    run.caller().type("Q");
    EXPECT_EQ(run.run(), 0);
    EXPECT_FALSE(run.door.exists("ZOBEK.LOG"));
    // NONE has to be understood as a setting and not used as a file name.
    EXPECT_FALSE(run.door.exists("NONE"));
  }
}

TEST(SessionLogTest, ALogThatCannotBeWrittenSaysSoOnceAndTheSessionGoesOn) {
  DoorRun run;
  run.door.write("zobek.cfg", "caller = stdio\nlog_file = /no/such/folder/zobek.log\n");
  // Placing an ad gives the door a start, an ad and an end to log, so the single diagnostic below
  // shows that it complains once and not at each event.
  run.caller().type("P").type("3\r").type("Oak table\r\r\r\r").type("\r").type("S").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(read_ads(run.door, 3).size(), 1u);
  EXPECT_NE(run.closing_screen().row(12).find("Returning you to..."), std::string::npos);
  EXPECT_EQ(run.platform.diagnostics,
            std::vector<std::string>{"zobek/1: the log /no/such/folder/zobek.log cannot be written "
                                     "(No such file or directory); the work goes on without it"});
}

}  // namespace
}  // namespace zobek::test
