// SPDX-License-Identifier: GPL-2.0-or-later
// The line that tells the caller his ad or message is stored: shown on the
// card's prompt row once the store succeeded, and never after A bort.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// The caller's screen just after the first `end` sent behind `start`;
// false when they were never sent.
bool screen_after(const std::string& sent, const std::string& start, const std::string& end,
                  VirtualScreen* screen) {
  const size_t from = sent.find(start);
  if (from == std::string::npos) return false;
  const size_t at = sent.find(end, from);
  if (at == std::string::npos) return false;
  *screen = screen_before_last_clear(sent.substr(0, at + end.size()) + "\x1b[2J");
  return true;
}

TEST(StoredNoticeTest, ASavedAdNamesItsCategory) {
  DoorRun run;
  run.door.write_lines("CATEGORY.DAT", {"01 30,@X0EFOR SALE - COMPUTERS"});
  run.caller().type("P").type("1\r").type("Old PC\r\r\r\r").type("\r").type("S");
  run.caller().type("P").type("1\r").type("Other\r\r\r\r").type("\r").type("A").type("Q");
  EXPECT_EQ(run.run(), 0);
  const std::string& sent = run.caller().sent;
  VirtualScreen notice;
  ASSERT_TRUE(screen_after(sent, "Your ad is saved in ", ".", &notice));
  EXPECT_SCREEN(notice, 20, 21, "Your ad is saved in FOR SALE - COMPUTERS.");
  EXPECT_SCREEN(notice, 20, 21, "Your ad is saved in ", "@X0A");
  EXPECT_SCREEN(notice, 40, 21, "FOR SALE - COMPUTERS", "@X0F");
  EXPECT_GE(run.platform.clock.slept_ms, 1500);
  // Once: the aborted ad says nothing.
  EXPECT_EQ(sent.find("Your ad is saved"), sent.rfind("Your ad is saved"));
}

TEST(StoredNoticeTest, ASentMessageNamesItsRecipient) {
  DoorRun run;
  write_mail(run, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
  run.caller().type("M").type("L").type("\r").type("Yes\r\r").type("S").type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  VirtualScreen notice;
  ASSERT_TRUE(screen_after(run.caller().sent, "Your message", " is sent.", &notice));
  EXPECT_SCREEN(notice, 25, 21, "Your message to ANN LEE is sent.");
  EXPECT_SCREEN(notice, 41, 21, "ANN LEE", "@X0F");
  EXPECT_SCREEN(notice, 30, 21, "message to ", "@X0A");
}

}  // namespace
}  // namespace zobek::test
