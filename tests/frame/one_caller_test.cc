// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's name from the drop file through the whole door: cleaned of
// control bytes and escape sequences before anything stores, shows or logs
// it; one caller whatever its letter case, for his ads and his mail; and a
// name too long to store whole refused at the door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/caller_name.h"
#include "shared/records.h"
#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// DOOR32.SYS of a local caller with ANSI, named `name`.
void write_door32(DoorRun& run, const std::string& name) {
  run.door.write("zobek.cfg", "caller = stdio\ndrop_file = door32\n");
  run.system.write("DOOR32.SYS", "0\r\n0\r\n38400\r\nTest BBS\r\n7\r\n" + name +
                                     "\r\nJR\r\n10\r\n60\r\n1\r\n1\r\n");
}

TEST(OneCallerTest, ANameWithEscapesIsStoredShownAndLoggedClean) {
  DoorRun run;
  write_door32(run,
               "\x1b]0;OWNED\a\x1b[5mJANE\x9b"
               "2J \x7fROE\x1b[0m");
  VirtualScreen view;
  run.caller().type("P").type("3\r").type("Oak table\r\r\r\r").type("\r").type("S");
  run.caller().type("V").type("\r").type("1\r").snapshot(&view).type("Q").type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(run.caller().script_done());

  const std::vector<AdRecord> ads = read_ads(run.door, 3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].seller, "JANE ROE");
  EXPECT_SCREEN(view, 14, 10, "JANE ROE");
  const std::string& sent = run.caller().sent;
  EXPECT_EQ(sent.find("OWNED"), std::string::npos);
  EXPECT_EQ(sent.find('\x9b'), std::string::npos);
  EXPECT_EQ(sent.find("\x1b]"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b[5m"), std::string::npos);
  const std::string log = run.door.read("ZOBEK.LOG");
  EXPECT_NE(log.find("[JANE ROE] ad placed in"), std::string::npos) << log;
  EXPECT_EQ(log.find("OWNED"), std::string::npos);
}

TEST(OneCallerTest, JaneRoeReadsTheMailAndEditsTheAdOfJANEROE) {
  DoorRun run;
  write_mail(run, {mail("JANE ROE", "BOB", "LAMP", {"Still there?"})}, {"JANE ROE"});
  write_ads(run.door, 4, {test_ad("JOHN DOE", "Bike"), test_ad("JANE ROE", "Lamp")});
  write_door32(run, "Jane Roe");
  VirtualScreen menu, message, list;
  run.caller().snapshot(&menu).type("M").snapshot(&message).type("Q");
  run.caller().type("E").type("4\r").snapshot(&list).type("1\r").type("s\r\r\r\r").type("\r");
  run.caller().type("S").type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(run.caller().script_done());

  EXPECT_SCREEN(menu, 51, 11, "***");
  EXPECT_SCREEN(message, 18, 11, "LAMP");
  EXPECT_EQ(stored_messages(run)[0].deleted, 1);
  EXPECT_SCREEN(list, 47, 3, "Lamp");
  EXPECT_SCREEN(list, 43, 4, std::string(36, ' '));
  const std::vector<AdRecord> ads = read_ads(run.door, 4);
  EXPECT_EQ(ads[1].title, "Lamps");
  EXPECT_EQ(ads[1].seller, "JANE ROE");  // the stored name stays as it was
  EXPECT_EQ(ads[0].title, "Bike");
}

TEST(OneCallerTest, ANameTooLongToStoreWholeIsRefused) {
  const std::string forty = "JOHN DOE" + std::string(31, ' ') + "X";
  ASSERT_EQ(forty.size(), kMaxStoredName);
  {
    // Cut to forty it would be JOHN DOE's own name: it is not entered.
    DoorRun run;
    write_mail(run, {mail("JOHN DOE", "BOB", "LAMP", {"Hi"})}, {"JOHN DOE"});
    const std::string mess = run.door.read("MESS.DAT");
    write_door32(run, forty + "X");
    EXPECT_EQ(run.run(), 0);
    const VirtualScreen screen = run.closing_screen();
    EXPECT_SCREEN(screen, 7, 11,
                  "YOUR NAME IS TOO LONG FOR THE CLASSIFIEDS. PLEASE NOTIFY THE SYSOP!", "@X0C");
    EXPECT_EQ(run.caller().sent.find("MAIN  MENU"), std::string::npos);
    EXPECT_EQ(run.door.read("MESS.DAT"), mess);
    EXPECT_NE(run.door.read("ZOBEK.LOG")
                  .find("caller sent back: the caller's name has 41 characters, more than the 40"),
              std::string::npos);
    ASSERT_FALSE(run.platform.diagnostics.empty());
    EXPECT_NE(run.platform.diagnostics.back().find("the door was not entered"), std::string::npos);
  }
  {
    // Forty characters are stored whole and are nobody else's.
    DoorRun run;
    write_mail(run, {mail("JOHN DOE", "BOB", "LAMP", {"Hi"})}, {"JOHN DOE"});
    write_door32(run, forty);
    VirtualScreen menu;
    run.caller().snapshot(&menu).type("Q");
    EXPECT_EQ(run.run(), 0);
    EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
    EXPECT_SCREEN(menu, 51, 11, "    M essage(s)");
  }
}

}  // namespace
}  // namespace zobek::test
