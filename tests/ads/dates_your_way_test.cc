// SPDX-License-Identifier: GPL-2.0-or-later
// The board's date format on every date a caller sees: the ad card and the
// message cards, in each of the three forms; and a stored name shown as the
// text it is.
#include <gtest/gtest.h>

#include <string>

#include "tests/ads/stored_ads.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

TEST(DatesYourWayTest, CardsShowDatesInTheBoardsFormat) {
  const struct {
    const char* format;
    const char* ad_date;       // the ad placed 1 March 2026
    const char* message_date;  // the message written 30 November 2026
    const char* today;         // the reply card's date, 21 December 2026
  } cases[] = {
      {"mdy", "03/01/2026", "11/30/2026", "12/21/2026"},
      {"dmy", "01/03/2026", "30/11/2026", "21/12/2026"},
      {"ymd", "2026-03-01", "2026-11-30", "2026-12-21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    DoorRun run;
    run.door.write("zobek.cfg", std::string("caller = stdio\ndate_format = ") + c.format + "\n");
    write_ads(run.door, 3, {test_ad("JANE ROE", "Lamp", "10", "20260301")});
    write_mail(run, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
    VirtualScreen card, message, reply;
    run.caller().type("V").type("\r").type("1\r").snapshot(&card).type("Q").type("Q");
    run.caller().type("M").snapshot(&message).type("L").snapshot(&reply).type("\r\r").type("A");
    run.caller().type("Q").type("Q");
    EXPECT_EQ(run.run(), 0);
    EXPECT_TRUE(run.caller().script_done());
    EXPECT_SCREEN(card, 43, 12, c.ad_date, "@X0E");
    EXPECT_SCREEN(message, 46, 11, c.message_date, "@X0E");
    EXPECT_SCREEN(reply, 46, 11, c.today, "@X0E");
  }
}

TEST(DatesYourWayTest, AStoredSellerIsShownAsTheTextItIs) {
  DoorRun run;
  write_ads(run.door, 3, {test_ad("@X8FJANE $ROE", "Lamp")});
  VirtualScreen card;
  run.caller().type("V").type("\r").type("1\r").snapshot(&card).type("Q").type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_SCREEN(card, 14, 10, "@X8FJANE $ROE", "@X0E");
}

}  // namespace
}  // namespace zobek::test
