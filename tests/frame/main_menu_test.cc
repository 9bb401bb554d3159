// SPDX-License-Identifier: GPL-2.0-or-later
// The menu loop in a whole session: the keys, the three-minute idle end,
// keys typed ahead of a feature, the instructions screen, and the end of
// the session while the menu waits.
#include <gtest/gtest.h>

#include <string>

#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// How often the caller was sent the background of the main screen.
int main_screens_sent(const DoorRun& run) {
  int n = 0;
  const std::string& sent = run.platform.caller.sent;
  for (size_t at = sent.find("ADM.SCR"); at != std::string::npos;
       at = sent.find("ADM.SCR", at + 1)) {
    ++n;
  }
  return n;
}

bool shown_instructions(const DoorRun& run) {
  return run.platform.caller.sent.find("INST.SCR") != std::string::npos;
}

// ---- Ending the menu --------------------------------------------------------

TEST(MainMenuTest, QuitsOnQAndSaysGoodbye) {
  for (const char* quit : {"Q", "q"}) {
    DoorRun run;
    run.caller().type(quit).type("I");
    EXPECT_EQ(run.run(), 0);
    EXPECT_FALSE(shown_instructions(run)) << quit;
    EXPECT_SCREEN(run.closing_screen(), 26, 12, "Returning you to... TEST BOARD");
  }
}

TEST(MainMenuTest, SixSilentWaitsEndTheMenu) {
  DoorRun run;
  run.caller().silent_waits(6).type("I");
  const int64_t start = run.platform.clock.now_ms();
  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(run.caller().script_done()) << "the menu read a key after three minutes";
  EXPECT_FALSE(shown_instructions(run));
  // Three minutes of waiting and the five seconds of the goodbye line.
  EXPECT_EQ(run.platform.clock.now_ms() - start, 180000 + 5000);
  EXPECT_SCREEN(run.closing_screen(), 26, 12, "Returning you to... TEST BOARD");
}

TEST(MainMenuTest, AnyKeyRestartsTheThreeMinutes) {
  DoorRun run;
  // Z means nothing in the menu; it still counts as a key.
  run.caller().silent_waits(5).type("Z").silent_waits(5).type("I").key(" ").type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_TRUE(shown_instructions(run));
}

TEST(MainMenuTest, QAfterANulEndsTheMenu) {
  DoorRun run;
  run.caller().key(std::string(1, '\0')).type("Q").type("I");
  run.run();
  EXPECT_FALSE(shown_instructions(run));
  EXPECT_FALSE(run.caller().script_done());
}

TEST(MainMenuTest, KeyAfterANulRunsNothing) {
  DoorRun run;
  run.caller().key(std::string(1, '\0')).type("I").type("Q");
  run.run();
  EXPECT_FALSE(shown_instructions(run));
  EXPECT_TRUE(run.caller().script_done());
}

TEST(MainMenuTest, UpperCaseQTypedAheadOfAFeatureEndsTheMenu) {
  DoorRun run;
  // The space ends the instructions; the Q came with it and waits when the
  // instructions return.
  run.caller().type("I").key(" Q").type("R");
  run.run();
  EXPECT_TRUE(shown_instructions(run));
  EXPECT_FALSE(run.caller().script_done());
  EXPECT_EQ(main_screens_sent(run), 2);
}

TEST(MainMenuTest, KeysTypedAheadOfAFeatureAreDropped) {
  DoorRun run;
  // The I and the lower-case q typed during the instructions run nothing.
  run.caller().type("I").key(" Iq").type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_EQ(main_screens_sent(run), 2) << "the typed-ahead I ran the instructions again";
}

TEST(MainMenuTest, KeysTypedBeforeTheMenuAreDropped) {
  DoorRun run;
  run.caller().type_ahead("Q");
  run.caller().wait(1).type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
}

TEST(MainMenuTest, CarrierLostStillSavesTheFlagsAndPauses) {
  DoorRun run;
  // Reading the one message to its end raises flags 21 and 22.
  write_mail(run, {mail("JOHN DOE", "BOB", "TV", {"Hi"})}, {"JOHN DOE"});
  int64_t slept_at_hangup = 0;
  run.caller()
      .type("M")
      .type("Q")
      .then([&] {
        // Gone from the disk while the door runs: only the door's save at
        // the end brings it back.
        run.door.remove("DELTRK.DAT");
        slept_at_hangup = run.platform.clock.slept_ms;
      })
      .hang_up();
  EXPECT_EQ(run.run(), 0);
  std::string flags(kDeletionFlagsSize, '\0');
  flags[kMessFlag - 1] = flags[kMessNameFlag - 1] = '\x01';
  EXPECT_EQ(run.door.read("DELTRK.DAT"), flags);
  // The kit's second look at the line takes one second; the closing screen
  // pauses five more for a caller who is gone.
  EXPECT_EQ(run.platform.clock.slept_ms - slept_at_hangup, 1000 + 5000);
  EXPECT_EQ(run.caller().sent.find("Returning you to"), std::string::npos);
}

// ---- Keys -------------------------------------------------------------------

TEST(MainMenuTest, RedrawsTheWholeScreen) {
  for (const char* key : {"R", "r"}) {
    DoorRun run;
    VirtualScreen redrawn;
    run.caller().type(key).snapshot(&redrawn).type("Q");
    run.run();
    EXPECT_EQ(main_screens_sent(run), 2) << key;
    EXPECT_SCREEN(redrawn, 1, 25, "ADM.SCR");
    EXPECT_SCREEN(redrawn, 5, 7, "CATEGORY 7", "@X0E");
    EXPECT_SCREEN(redrawn, 55, 14, "Q uit to BBS");
  }
}

TEST(MainMenuTest, KeysWithoutAnActionChangeNothing) {
  DoorRun run;
  size_t before = 0, after = 0;
  run.caller().then([&] { before = run.caller().sent.size(); }).type("MZ\r?");
  run.caller().then([&] { after = run.caller().sent.size(); }).type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_GT(before, 0u);
  EXPECT_EQ(after, before);
}

TEST(MainMenuTest, MessageMarkersWhenMessagesWait) {
  DoorRun run;
  run.door.write("MESS.DAT", "");
  run.door.write("MESSNAME.DAT", name_entry("JOHN DOE"));
  VirtualScreen menu;
  run.caller().snapshot(&menu).type("Q");
  run.run();
  EXPECT_SCREEN(menu, 51, 11, "***");
  EXPECT_SCREEN(menu, 55, 11, "M essage(s)");
  EXPECT_SCREEN(menu, 67, 11, "***");
}

TEST(MainMenuTest, PlaceAdStartsInTheMenuPanelAndComesBack) {
  DoorRun run;
  VirtualScreen asking, back;
  run.caller().type("p").snapshot(&asking).key("\r").snapshot(&back).type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(asking, 57, 3, "PLACE AD");
  EXPECT_SCREEN(back, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(back, 55, 8, "P lace an Ad");
}

TEST(MainMenuTest, AfterViewOnlyTheMenuTextsAreDrawnAgain) {
  DoorRun run;
  VirtualScreen back;
  // A lower-case v; category 4 holds no ad, so the view comes straight back.
  run.caller().type("v").type("C").type("4\r").type("\r").snapshot(&back).type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_EQ(main_screens_sent(run), 1) << "ADM.SCR was shown again after the view";
  EXPECT_SCREEN(back, 56, 3, "MAIN  MENU", "@X09");
  EXPECT_SCREEN(back, 55, 7, "V iew Ads");
  EXPECT_SCREEN(back, 55, 14, "Q uit to BBS");
}

TEST(MainMenuTest, FeatureErrorEndsTheMenuOnTheErrorScreen) {
  DoorRun run;
  run.door.write("AD03.dat", "");
  run.door.make_read_only("AD03.dat");
  run.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\x02'));
  // The flags are in memory once the menu waits; a save would bring the
  // file back.
  run.caller().then([&] { run.door.remove("DELTRK.DAT"); });
  run.caller().type("P").type("3\r").type("Oak\r\r\r\r").type("\r").type("S").type("I");
  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(run.caller().script_done()) << "the menu went on after the error";
  EXPECT_FALSE(shown_instructions(run));
  EXPECT_SCREEN(run.closing_screen(), 17, 11, "ADS DATABASE # 03 ERROR! PLEASE NOTIFY SYSOP!");
  // The flags are saved only at a clean end.
  EXPECT_FALSE(run.door.exists("DELTRK.DAT"));
}

// ---- Instructions -----------------------------------------------------------

TEST(InstructionsTest, AnyKeyReturnsToAFreshMainScreen) {
  for (const char* key : {"I", "i"}) {
    DoorRun run;
    VirtualScreen instructions, back;
    run.caller().type(key).snapshot(&instructions).type("x").snapshot(&back);
    run.caller().type("Q");
    run.run();
    EXPECT_TRUE(run.caller().script_done());
    EXPECT_SCREEN(instructions, 1, 25, "INST.SCR");
    EXPECT_SCREEN(back, 1, 25, "ADM.SCR");
    EXPECT_SCREEN(back, 56, 3, "MAIN  MENU");
    EXPECT_SCREEN(back, 36, 22, "TEST BOARD");
  }
}

TEST(InstructionsTest, FiveSilentMinutesReturnToTheMainScreen) {
  DoorRun run;
  VirtualScreen still, back;
  run.caller().type("I").silent_waits(9).snapshot(&still);
  run.caller().wait(30000).snapshot(&back).type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(still, 1, 25, "INST.SCR");
  EXPECT_SCREEN(back, 1, 25, "ADM.SCR");
}

TEST(InstructionsTest, NulAndTheKeyAfterItEndTheScreen) {
  DoorRun run;
  run.caller().type("I").key(std::string(1, '\0')).type("Q").type("Q");
  run.run();
  // The Q after the NUL was taken by the instructions, the second by the
  // menu.
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_EQ(main_screens_sent(run), 2);
}

}  // namespace
}  // namespace zobek::test
