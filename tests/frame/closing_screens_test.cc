// SPDX-License-Identifier: GPL-2.0-or-later
// The error screen of every error number and the goodbye line, shown on a
// started kit and read from what the caller was sent before the closing
// clear-screen.
#include "door/frame/closing_screens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/harness/door_fixture.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// Fixture with a kit already started and a session on it. The members build on one another: the
// session is made from the kit and the door directory, and the directory comes from the started
// kit's door.
class ClosingScreenTest : public ::testing::Test {
 protected:
  ClosingScreenTest() : session(*started.kit, dir) { session.bbs_name = "TEST BOARD"; }

  // What the caller saw before the screen was cleared for the last time.
  VirtualScreen shown() {
    // Ends the kit, so a test draws everything it wants to check before it calls shown().
    started.kit->kit_shutdown(false);
    return screen_before_last_clear(started.caller().sent);
  }

  // Declared first because members are built in this order: dir and session both read from it
  // while they are constructed.
  StartedKit started;
  DoorDir dir = started.door.dir();
  DoorSession session;
};

struct ErrorCase {
  int number;
  // Column counted from 1, half of what the text leaves free in 80 columns: the 50 characters of
  // error 6 leave 30, so x is 15.
  int x;
  const char* message;
};
// Names the case in test listings.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "error " << c.number; }

constexpr ErrorCase kErrors[] = {
    {1, 17, "CONFIGURE FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {2, 18, "PEOPLE FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {4, 17, "CATEGORY FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {5, 17, "MESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {6, 15, "MESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {7, 18, "ADM.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {8, 16, "ADCRDV.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {9, 16, "ADCRDM.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {10, 17, "ADCRD.SCR FILE ERROR! PLEASE NOTIFY THE SYSOP!"},
    {11, 17, "INST.SCR FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {12, 16, "DELTRK.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
    {13, 16, "CALLERS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!"},
};

// ClosingScreenTest is already a Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ErrorScreenTest : public ClosingScreenTest,
                        public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorScreenTest, ShowsTheMessageAndTheGoodbyeLine) {
  const ErrorCase& c = GetParam();
  // Only the difference counts, so that time slept while the kit started is left out.
  const int64_t slept_before = started.platform.clock.slept_ms;
  show_error_screen(session, static_cast<DoorError>(c.number));
  EXPECT_EQ(started.platform.clock.slept_ms - slept_before, 5000);
  VirtualScreen s = shown();
  EXPECT_SCREEN(s, c.x, 11, c.message, "@X0C");
  // The whole row is compared, which also shows that nothing else stands beside the message.
  EXPECT_EQ(s.row(11), std::string(c.x - 1, ' ') + c.message);
  EXPECT_SCREEN(s, 26, 13, "Returning you to... TEST BOARD");
  // The screen was cleared before the message and is cleared after it.
  EXPECT_EQ(started.kit->screen().row(11), "");
}

INSTANTIATE_TEST_SUITE_P(AllNumbers, ErrorScreenTest, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& param) {
                           // A test name may hold only letters, digits and underscores, and must
                           // be unique, so each number may stand in the table once.
                           return "error_" + std::to_string(param.param.number);
                         });

struct AdFileCase {
  int16_t category;
  const char* message;
};

TEST_F(ClosingScreenTest, AdFileErrorNamesTheCategoryInTwoDigits) {
  for (AdFileCase c : {AdFileCase{7, "ADS DATABASE # 07 ERROR! PLEASE NOTIFY SYSOP!"},
                       AdFileCase{12, "ADS DATABASE # 12 ERROR! PLEASE NOTIFY SYSOP!"}}) {
    // Each case needs a kit of its own, because reading the screen back shuts the kit down.
    StartedKit kit;
    DoorDir door = kit.door.dir();
    DoorSession s(*kit.kit, door);
    s.error_category = c.category;
    show_error_screen(s, DoorError::kAdFile);
    kit.kit->kit_shutdown(false);
    VirtualScreen screen = screen_before_last_clear(kit.caller().sent);
    EXPECT_SCREEN(screen, 17, 11, c.message, "@X0C");
  }
}

TEST_F(ClosingScreenTest, UnknownNumbersShowOnlyTheGoodbyeLine) {
  for (uint8_t n : {0, 14, 255}) {
    StartedKit kit;
    DoorDir door = kit.door.dir();
    DoorSession s(*kit.kit, door);
    s.bbs_name = "TEST BOARD";
    show_error_screen(s, static_cast<DoorError>(n));
    kit.kit->kit_shutdown(false);
    VirtualScreen screen = screen_before_last_clear(kit.caller().sent);
    EXPECT_EQ(screen.row(11), "") << "error " << int{n};
    EXPECT_SCREEN(screen, 26, 13, "Returning you to... TEST BOARD");
  }
}

TEST_F(ClosingScreenTest, GoodbyeLineColours) {
  show_returning(session, 12);
  VirtualScreen s = shown();
  EXPECT_SCREEN(s, 26, 12, "Returning you to...", "@X0E");
  // The two colours meet on one row: 19 characters from column 26 and a blank put the name at
  // column 46.
  EXPECT_SCREEN(s, 46, 12, "TEST BOARD", "@X0C");
}

// A name of 80 characters fills a row by itself, so the text stands alone with a fourth dot, after
// (80 - 20) / 2 = 30 blanks, and the name starts at column 1 below it.
TEST_F(ClosingScreenTest, LongNameGoesCentredOnTheNextRow) {
  session.bbs_name = std::string(80, 'N');
  show_returning(session, 12);
  VirtualScreen s = shown();
  EXPECT_EQ(s.row(12), std::string(30, ' ') + "Returning you to....");
  EXPECT_SCREEN(s, 31, 12, "Returning you to....", "@X0E");
  EXPECT_SCREEN(s, 1, 13, session.bbs_name, "@X0C");
}

}  // namespace
}  // namespace zobek::test
