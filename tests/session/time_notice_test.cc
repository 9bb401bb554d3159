// SPDX-License-Identifier: GPL-2.0-or-later
// The notices that the caller's time is nearly up, on the fake clock: at
// five minutes and at one minute before the limit, on row 25 of whatever
// screen stands, while a field is being typed; the field's text and cursor
// and the row under the notice come back whole.
#include <gtest/gtest.h>

#include <string>

#include "door/session/door_session.h"
#include "door/session/field_input.h"
#include "shared/door_dir.h"
#include "tests/harness/kit_fixture.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

constexpr int64_t kMinute = 60 * 1000;

class TimeNoticeTest : public ::testing::Test {
 protected:
  // A caller with `minutes` left; row 25 holds a status line and the field
  // stands at 10, 5.
  Kit& start(int minutes) {
    PcboardSys sys;
    sys.minutes = minutes;
    ks.write_pcboard_sys(sys);
    Kit& kit = ks.start();
    kit.goto_xy(1, 25);
    kit.display_macros("@X1AStatus line of the board");
    kit.goto_xy(10, 5);
    kit.display_macros("@X0F..........");
    kit.goto_xy(10, 5);
    return kit;
  }
  // Types into the field with enough patience for the test's silences.
  std::string type_field(Kit& kit) {
    DoorSession s(kit, dir);
    FieldOptions options;
    options.max_length = 10;
    options.max_waits = 30;
    std::string text;
    field_input(s, text, options);
    return text;
  }
  ScriptedLine& caller() { return ks.caller(); }

  KitSession ks;
  DoorDir dir{ks.door.dir()};
};

TEST_F(TimeNoticeTest, FiveMinutesAndOneMinuteBeforeTheEnd) {
  VirtualScreen before, five, gone, one;
  // Seven minutes: the first notice comes after two, the second after six.
  caller().type("ab").snapshot(&before).wait(2 * kMinute + 1000).snapshot(&five).type("c");
  caller().wait(15000).snapshot(&gone).type("d").wait(3 * kMinute + 49000).snapshot(&one);
  caller().type("e\r");
  Kit& kit = start(7);
  EXPECT_EQ(type_field(kit), "abcde");
  EXPECT_FALSE(kit.session_over());

  EXPECT_SCREEN(five, 1, 25, " Your time is nearly up: 5 minutes left in this call.", "@X4F");
  EXPECT_SCREEN(one, 1, 25, " Your time is nearly up: 1 minute left in this call.", "@X4F");
  for (const VirtualScreen* screen : {&five, &one}) {
    EXPECT_SCREEN(*screen, 10, 5, screen == &five ? "ab" : "abcd", "@X0E");
    EXPECT_EQ(screen->where_x(), screen == &five ? 12 : 14);
    EXPECT_EQ(screen->where_y(), 5);
  }
  // Ten seconds later the row is as it was, colours included.
  EXPECT_SCREEN(gone, 1, 25, "Status line of the board", "@X1A");
  EXPECT_EQ(gone.row(25), before.row(25));
  EXPECT_SCREEN(gone, 10, 5, "abc.......");
  EXPECT_EQ(gone.where_x(), 13);
  // The local screen is the caller's; the door's next output finds it as
  // the door left it.
  kit.goto_xy(1, 1);
  EXPECT_SCREEN(kit.screen(), 1, 25, "Status line of the board", "@X1A");
  EXPECT_SCREEN(kit.screen(), 10, 5, "abcde.....");
}

TEST_F(TimeNoticeTest, TypingUnderTheNoticeEchoesInTheField) {
  // A key while the notice stands: the row comes back before the echo,
  // and the notice goes up again for the rest of its time.
  VirtualScreen again;
  caller().wait(kMinute + 1000).type("x").wait(1000).snapshot(&again).type("\r");
  Kit& kit = start(6);
  EXPECT_EQ(type_field(kit), "x");
  EXPECT_SCREEN(again, 10, 5, "x.........");
  EXPECT_SCREEN(again, 1, 25, " Your time is nearly up: 5 minutes left", "@X4F");
  EXPECT_EQ(again.where_x(), 11);
  // The door's next output finds the screen as it left it.
  kit.goto_xy(1, 1);
  EXPECT_SCREEN(kit.screen(), 1, 25, "Status line of the board", "@X1A");
}

TEST_F(TimeNoticeTest, ACallThatStartsShortGetsTheNoticeThatFits) {
  VirtualScreen shown;
  caller().wait(1000).snapshot(&shown).type("\r");
  Kit& kit = start(3);
  type_field(kit);
  EXPECT_SCREEN(shown, 1, 25, " Your time is nearly up: 3 minutes left in this call.");
}

}  // namespace
}  // namespace zobek::test
