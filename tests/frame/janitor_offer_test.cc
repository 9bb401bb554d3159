// SPDX-License-Identifier: GPL-2.0-or-later
// The janitor offer in a whole session: who is asked, which answers count,
// and what janitor mode changes on the main screen.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "door/session/captions.h"
#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// 44 characters, so centred on 80 columns it starts at column 19, after 18 blanks.
constexpr const char* kPrompt = "Do you wish to sign on as the JANITOR? [Y/N]";

struct OfferCase {
  const char* what;
  // Adds the caller's answer to the script before the session runs; the steps are played once the
  // door asks.
  std::function<void(ScriptedLine&)> answer;
  bool janitor;
};
// Names the case in test listings.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.what; }

// A silent wait lasts half a minute, so six of them use up the three minutes and count as a no. In
// the last case five waits, a key and five more come to five minutes, yet the y still counts
// because the x started the time again.
const OfferCase kOffers[] = {
    {"lower_case_y", [](ScriptedLine& c) { c.type("y"); }, true},
    {"upper_case_y", [](ScriptedLine& c) { c.type("Y"); }, true},
    {"n", [](ScriptedLine& c) { c.type("n"); }, false},
    {"other_keys_then_y", [](ScriptedLine& c) { c.type("x1 q\r").type("Y"); }, true},
    {"other_keys_then_n", [](ScriptedLine& c) { c.type("xq\r").type("N"); }, false},
    {"y_after_a_nul_is_dropped",
     [](ScriptedLine& c) { c.key(std::string(1, '\0')).type("Y").type("N"); }, false},
    {"three_silent_minutes", [](ScriptedLine& c) { c.silent_waits(6); }, false},
    {"two_minutes_thirty_then_y", [](ScriptedLine& c) { c.silent_waits(5).type("y"); }, true},
    {"a_key_restarts_the_three_minutes",
     [](ScriptedLine& c) { c.silent_waits(5).type("x").silent_waits(5).type("y"); }, true},
};

class JanitorOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(JanitorOfferTest, AnswerDecidesJanitorMode) {
  const OfferCase& c = GetParam();
  DoorRun run;
  // The caller is JOHN DOE; the lower-case entry on the second line shows that letter case does
  // not matter and that the search goes past the first line.
  run.door.write_lines("PEOPLE.FIL", {"jane roe", "john doe"});
  // Filled while run() plays the script, so they must outlive it and are checked only afterwards.
  VirtualScreen offer, menu;
  run.caller().snapshot(&offer);
  c.answer(run.caller());
  run.caller().snapshot(&menu).type("Q");
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(run.caller().script_done());

  EXPECT_SCREEN(offer, 19, 12, kPrompt);
  // The same row again in its three colours: 30 characters from column 19 lead to JANITOR at 49,
  // and its 7 letters lead to 56.
  EXPECT_SCREEN(offer, 19, 12, "Do you wish to sign on as the ", "@X0F");
  EXPECT_SCREEN(offer, 49, 12, "JANITOR", "@X0E");
  EXPECT_SCREEN(offer, 56, 12, "? [Y/N]", "@X0F");
  EXPECT_EQ(offer.row(1), "") << "the offer is shown on a cleared screen";

  if (c.janitor) {
    EXPECT_SCREEN(menu, 52, 1, "***JANITOR MODE***");
  } else {
    EXPECT_SCREEN(menu, 52, 1, title_caption(), "@X0C");
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, JanitorOfferTest, ::testing::ValuesIn(kOffers),
                         [](const ::testing::TestParamInfo<OfferCase>& param) {
                           return param.param.what;
                         });

TEST(JanitorSessionTest, KeysTypedBeforeTheQuestionAreNoAnswer) {
  DoorRun run;
  run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
  VirtualScreen menu;
  // If this Y were taken as the answer, the caller would be janitor and the title checked below
  // would be the other one.
  run.caller().type_ahead("Y");
  run.caller().type("N").snapshot(&menu).type("Q");
  run.run();
  EXPECT_TRUE(run.caller().script_done());
  EXPECT_SCREEN(menu, 52, 1, title_caption());
}

struct ListCase {
  const char* what;
  std::vector<std::string> people;
};
// Names the case in test listings.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class NotListedTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NotListedTest, CallerIsNeverAsked) {
  DoorRun run;
  run.door.write_lines("PEOPLE.FIL", GetParam().people);
  VirtualScreen menu;
  // No answer is scripted: the first time the door waits for a key, it must already be at the
  // menu.
  run.caller().snapshot(&menu).type("Q");
  run.run();
  EXPECT_EQ(run.caller().sent.find("JANITOR"), std::string::npos);
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_TRUE(run.caller().script_done());
}

// Near misses: a longer name, a blank at the end, which is not trimmed away, and the right name
// too far down, on line eleven.
INSTANTIATE_TEST_SUITE_P(
    Lists, NotListedTest,
    ::testing::Values(ListCase{"empty", {}}, ListCase{"other_names", {"JANE ROE", "JOHN DOES"}},
                      ListCase{"trailing_blank", {"JOHN DOE "}},
                      ListCase{"line_eleven",
                               {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "JOHN DOE"}}),
    [](const ::testing::TestParamInfo<ListCase>& param) { return param.param.what; });

// The one waiting message is for JANE ROE while JOHN DOE calls. He is on the list in both rounds,
// so only his answer can make the difference.
TEST(JanitorSessionTest, JanitorSeesEverybodysWaitingMessages) {
  for (bool janitor : {true, false}) {
    DoorRun run;
    run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
    run.door.write("MESS.DAT", "");
    run.door.write("MESSNAME.DAT", name_entry("JANE ROE"));
    VirtualScreen menu;
    run.caller().type(janitor ? "Y" : "N").snapshot(&menu).type("Q");
    run.run();
    EXPECT_SCREEN(menu, 55, 11, "M essage(s)");
    // The three blanks prove that no marker was drawn; the menu entry between the two places is
    // there either way.
    EXPECT_SCREEN(menu, 51, 11, janitor ? "***" : "   ") << "janitor " << janitor;
    EXPECT_SCREEN(menu, 67, 11, janitor ? "***" : "   ") << "janitor " << janitor;
  }
}

}  // namespace
}  // namespace zobek::test
