// SPDX-License-Identifier: GPL-2.0-or-later
// The ad card: the fields at their places and in their colours, the card
// editor (title of two characters, the contact line that follows the
// phone), and the save / edit / abort and delete questions with what they
// leave on disk.
#include "door/ads/ad_card.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "door/ads/ad_files.h"
#include "door/ads/card_layout.h"
#include "door/ads/card_questions.h"
#include "shared/records.h"
#include "tests/ads/card_screen.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

// One silent wait of the caller in milliseconds; a test that lets six of them pass expects 6 *
// 30000 = 180000 ms on the session's clock.
constexpr int64_t kWaitMs = 30000;
// 43 characters, the width both contact line checks read, from column 23 to column 65 of row 14.
const std::string kContactText = "*** Contact seller by LEAVING a message ***";

// Gives each test a session, a card screen file and a filled ad of category 3. A test scripts the
// caller's keys first and then calls the editor or a question, which takes them from the script.
class CardTest : public SessionTest {
 protected:
  CardTest() {
    s.categories[3] = {"FURNITURE", "@X0B"};
    started.door.write("ADCRD.SCR", test_card_screen());
    ad.seller = "JOHN DOE";
    ad.date = "20240315";
    ad.title = "Oak table";
    ad.phone = "555-1234";
    ad.extra = "X1";
    ad.price = "100";
    ad.description = {"Solid oak", "Seats six", "", "", "", ""};
    ad.category = 3;
  }
  void show_card() {
    // The constructor wrote the file as ADCRD.SCR, so this needs a lookup that ignores case. The
    // screen comes first because the ad's fields are drawn over it.
    kit().display_file("Adcrd.scr");
    draw_ad_card(s, ad);
  }
  bool contact_line_shown(const VirtualScreen& on) { return on.text(23, 14, 43) == kContactText; }
  bool contact_line_blank(const VirtualScreen& on) {
    return on.text(23, 14, 43) == std::string(43, ' ');
  }
  // Decodes the bytes on disk instead of asking the door's search; 03 in the name is the ad's
  // category.
  std::vector<AdRecord> stored_ads() { return ads_in(started.door.read("AD03.dat")); }

  AdRecord ad;
};

// ---- draw_ad_card -------------------------------------------------------------

TEST_F(CardTest, FieldsAtTheirPlacesInTheirColours) {
  show_card();
  EXPECT_SCREEN(screen(), 8, 7, "FURNITURE", "@X0B");
  EXPECT_SCREEN(screen(), 14, 10, "JOHN DOE", "@X0E");
  // Nine characters and eleven dots fill the title field of 20; the next check tests the colour on
  // the nine characters alone.
  EXPECT_SCREEN(screen(), 14, 11, "Oak table...........");
  EXPECT_SCREEN(screen(), 14, 11, "Oak table", "@X0E");
  EXPECT_SCREEN(screen(), 43, 11, "555-1234", "@X02");
  EXPECT_SCREEN(screen(), 64, 11, "X1", "@X02");
  EXPECT_SCREEN(screen(), 15, 12, "100", "@X0C");
  // The record holds 20240315; the card shows month, day and year.
  EXPECT_SCREEN(screen(), 43, 12, "03/15/2024", "@X0E");
  EXPECT_SCREEN(screen(), 8, 15, "Solid oak", "@X0E");
  EXPECT_SCREEN(screen(), 8, 16, "Seats six", "@X0E");
  EXPECT_SCREEN(screen(), 8, 17, dots(60));
  EXPECT_TRUE(contact_line_blank(screen()));
}

TEST_F(CardTest, EmptyPhoneShowsTheContactLineAndEmptyFieldsKeepTheirDots) {
  ad.phone.clear();
  ad.title.clear();
  ad.extra.clear();
  ad.price.clear();
  show_card();
  EXPECT_TRUE(contact_line_shown(screen())) << screen().dump();
  // Columns of row 14 with their colours: the three asterisks at each end (23 to 25 and 63 to 65)
  // and the first letters of "Contact" (27), "LEAVING" (23 + 22 = 45) and "a" (53).
  const std::vector<std::pair<int, std::string>> colours = {
      {23, "@X82"}, {24, "@X0F"}, {25, "@X86"}, {27, "@X0F"}, {45, "@X0C"},
      {53, "@X0F"}, {63, "@X82"}, {64, "@X0F"}, {65, "@X86"}};
  for (const auto& [x, colour] : colours) EXPECT_EQ(screen().colour_code(x, 14), colour) << x;
  EXPECT_SCREEN(screen(), 14, 11, dots(20));
  EXPECT_SCREEN(screen(), 43, 11, dots(14));
  EXPECT_SCREEN(screen(), 64, 11, dots(5));
  EXPECT_SCREEN(screen(), 15, 12, dots(10));
}

TEST_F(CardTest, DataTextsAreNotTakenForColourCodes) {
  // The title starts like a colour code; all nine characters must appear as text, in the title's
  // own colour.
  ad.title = "@X0C red?";
  show_card();
  EXPECT_SCREEN(screen(), 14, 11, "@X0C red?", "@X0E");
}

// ---- edit_ad_card -------------------------------------------------------------

TEST_F(CardTest, EditsEveryFieldInOrderAndStoresNothing) {
  caller().type(" desk\r");         // title
  // Editing starts behind the present text: four backspaces take 1234 off 555-1234, and below one
  // turns X1 into X before the Y.
  caller().type("\b\b\b\b9999\r");  // phone
  caller().type("\bY\r");           // extra
  caller().type("0\r");             // price
  caller().type("e\r\r\r");         // edit the description: over lines 1 and 2, Enter
  edit_ad_card(s, ad, /*show_card=*/true);
  EXPECT_EQ(ad.title, "Oak table desk");
  EXPECT_EQ(ad.phone, "555-9999");
  EXPECT_EQ(ad.extra, "XY");
  EXPECT_EQ(ad.price, "1000");
  EXPECT_EQ(ad.description[0], "Solid oak");
  EXPECT_TRUE(caller().script_done());
  // The editor changes the ad in memory; storing it is left to confirm_ad.
  EXPECT_FALSE(started.door.exists("AD03.dat"));
  EXPECT_SCREEN(screen(), 1, 1, "AD CARD");
  EXPECT_SCREEN(screen(), 14, 11, "Oak table desk", "@X0E");
  EXPECT_SCREEN(screen(), 64, 11, "XY", "@X02");
  EXPECT_SCREEN(screen(), 15, 12, "1000", "@X0C");
}

TEST_F(CardTest, TitleOfOneCharacterKeepsTheCallerInTheTitleField) {
  ad.title = "AB";
  CursorAt again;
  // One backspace leaves "A", which is refused. The cursor recorded next stands at column 15, one
  // behind the field's start at 14, so the caller is still in the title with his "A" kept.
  caller().type("\b\r");
  record_cursor(&again);
  caller().type("\b\r");  // no title at all is refused too
  // The first Enter accepts "CD", the next three pass phone, extra and price, and the s answers
  // the description question.
  caller().type("CD\r\r\r\r").type("s");
  edit_ad_card(s, ad, /*show_card=*/true);
  EXPECT_EQ(again, (CursorAt{15, 11}));
  EXPECT_EQ(ad.title, "CD");
  EXPECT_SCREEN(screen(), 14, 11, "CD" + dots(18));
  EXPECT_TRUE(caller().script_done());
}

// One run of the phone field: the phone on the ad before, the caller's keys with their own Enter,
// the phone the ad must hold after, and whether the contact line is shown at the end.
struct PhoneCase {
  const char* name;
  std::string before;
  std::string keys;
  std::string after;
  bool contact_line;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const PhoneCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// beside the one behind CardTest.
class PhoneTable : public CardTest, public ::testing::WithParamInterface<PhoneCase> {};

TEST_P(PhoneTable, ContactLineFollowsThePhone) {
  const PhoneCase& c = GetParam();
  ad.phone = c.before;
  // The first Enter passes the title, the case's keys end the phone, two more Enters pass extra
  // and price, and the s answers the description question.
  caller().type("\r" + c.keys + "\r\r").type("s");
  edit_ad_card(s, ad, /*show_card=*/true);
  EXPECT_EQ(ad.phone, c.after);
  if (c.contact_line) {
    EXPECT_TRUE(contact_line_shown(screen())) << screen().dump();
  } else {
    EXPECT_TRUE(contact_line_blank(screen())) << screen().dump();
  }
}

// Two blanks stay in the ad as typed, yet the contact line is shown, so the line goes by whether
// the phone has more than blanks and not by its length.
INSTANTIATE_TEST_SUITE_P(Cases, PhoneTable,
                         ::testing::ValuesIn(std::vector<PhoneCase>{
                             {"TypedPhoneBlanksIt", "", "555\r", "555", false},
                             {"ErasedPhoneShowsIt", "555", "\b\b\b\r", "", true},
                             {"BlanksCountAsNoPhone", "", "  \r", "  ", true},
                             {"UnchangedPhoneKeepsItAway", "555", "\r", "555", false},
                             {"UnchangedEmptyPhoneKeepsIt", "", "\r", "", true},
                         }),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CardTest, SilenceInAFieldStopsTheEditorThere) {
  // The title is finished, then six silent waits fall in the phone field. If the editor went on
  // after them, the zzz would end up in one of the fields checked below.
  caller().type("!\r").silent_waits(6).type("zzz\r");
  const int64_t start = now_ms();
  edit_ad_card(s, ad, /*show_card=*/false);
  EXPECT_TRUE(s.input_timed_out);
  EXPECT_EQ(now_ms() - start, 6 * kWaitMs);
  EXPECT_EQ(ad.title, "Oak table!");
  EXPECT_EQ(ad.phone, "555-1234");
  EXPECT_EQ(ad.extra, "X1");
}

// ---- confirm_ad ---------------------------------------------------------------

TEST_F(CardTest, SaveStoresTheAdAndClearsTheErrorNumber) {
  show_card();
  // Set to an earlier error so that kNone after the save proves it was reset.
  s.error_number = DoorError::kMessageCard;
  VirtualScreen asked;
  // The x and the q are no answers: the question must still stand in the snapshot after the x, and
  // the s must still be taken.
  caller().type("x").snapshot(&asked).type("q").type("s");
  confirm_ad(s, ad);
  EXPECT_EQ(s.error_number, DoorError::kNone);
  EXPECT_SCREEN(asked, 28, 21, "S ave  E dit  A bort");
  // The letters to press stand 7 columns apart, at 28, 35 and 42, each in its own colour.
  EXPECT_EQ(asked.colour_code(28, 21), "@X0A");
  EXPECT_EQ(asked.colour_code(35, 21), "@X0F");
  EXPECT_EQ(asked.colour_code(42, 21), "@X0C");
  const std::vector<AdRecord> stored = stored_ads();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].title, "Oak table");
  EXPECT_EQ(stored[0].description[1], "Seats six");
}

TEST_F(CardTest, SaveOfAnAdFoundBySearchRewritesItInPlace) {
  AdRecord other = ad;
  other.title = "Other";
  std::string file;
  for (int i = 0; i < 3; ++i) file += stored(other);
  started.door.write("AD03.dat", file);
  // Records count from 0, so this is the second of the three; its neighbours must keep the title
  // "Other".
  ad.record_no = 1;
  caller().type("S");
  confirm_ad(s, ad);
  const std::vector<AdRecord> stored = stored_ads();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].title, "Other");
  EXPECT_EQ(stored[1].title, "Oak table");
  EXPECT_EQ(stored[2].title, "Other");
}

TEST_F(CardTest, AbortSilenceAndHangUpStoreNothing) {
  caller().type("a");
  confirm_ad(s, ad);
  EXPECT_FALSE(started.door.exists("AD03.dat"));

  const int64_t start = now_ms();
  caller().silent_waits(6);
  confirm_ad(s, ad);
  EXPECT_EQ(now_ms() - start, 6 * kWaitMs);
  EXPECT_FALSE(started.door.exists("AD03.dat"));

  // A lost caller must come out of the question as well, with nothing stored.
  caller().hang_up();
  confirm_ad(s, ad);
  EXPECT_FALSE(started.door.exists("AD03.dat"));
}

TEST_F(CardTest, EditAgainChangesEveryFieldAndAbortStillStoresNothing) {
  show_card();
  VirtualScreen editing;
  caller().type("e").snapshot(&editing);
  // Five backspaces take "table" off "Oak table"; the eight below erase all of 555-1234 and the
  // two after them X1.
  caller().type("\b\b\b\b\bchair\r");   // title
  caller().type("\b\b\b\b\b\b\b\b\r");  // phone erased
  caller().type("\b\b\r");              // extra
  caller().type("0\r");                 // price
  caller().type("n").type("Pine\r\r");  // a new description
  caller().type("a");
  confirm_ad(s, ad);
  EXPECT_FALSE(started.door.exists("AD03.dat"));
  // While the fields are edited, the 20 characters of the question are blanked; it comes back
  // after the last field.
  EXPECT_SCREEN(editing, 28, 21, std::string(20, ' '));
  // Abort keeps the changes out of the file but does not undo them in the ad the function was
  // given.
  EXPECT_EQ(ad.title, "Oak chair");
  EXPECT_EQ(ad.phone, "");
  EXPECT_EQ(ad.extra, "");
  EXPECT_EQ(ad.price, "1000");
  EXPECT_EQ(ad.description, (std::array<std::string, 6>{"Pine", "", "", "", "", ""}));
  EXPECT_SCREEN(screen(), 28, 21, "S ave  E dit  A bort");
  EXPECT_TRUE(contact_line_shown(screen()));
  EXPECT_TRUE(caller().script_done());
}

TEST_F(CardTest, EditAgainThenSaveStoresTheChangedAd) {
  // The small s ends the description step of the edit; the capital S then answers the question
  // that comes back.
  caller().type("e").type("!\r\r\r\r").type("s").type("S");
  confirm_ad(s, ad);
  const std::vector<AdRecord> stored = stored_ads();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].title, "Oak table!");
}

TEST_F(CardTest, SilenceWhileEditingAgainLeadsBackToTheQuestion) {
  // The six waits end the edit but not the question, so the s after them still saves the ad.
  caller().type("e").silent_waits(6).type("s");
  confirm_ad(s, ad);
  EXPECT_EQ(stored_ads().size(), 1u);
}

TEST_F(CardTest, FailedStoreLeavesErrorThreeAndTheCategory) {
  started.door.write("AD03.dat", "");
  // The file exists but cannot be written, so the save must fail and name category 3 as the place.
  started.door.make_read_only("AD03.dat");
  caller().type("s");
  confirm_ad(s, ad);
  EXPECT_EQ(s.error_number, DoorError::kAdFile);
  EXPECT_EQ(s.error_category, 3);
}

// ---- confirm_delete -----------------------------------------------------------

TEST_F(CardTest, DeleteQuestionAnswers) {
  struct Answer {
    std::string keys;
    bool yes;
  };
  // Either case of the letter answers; in the third entry the x and the Escape are passed over
  // until the Y comes.
  for (const Answer& a : std::vector<Answer>{{"y", true},
                                             {"N", false},
                                             {"x\x1b"
                                              "Y",
                                              true}}) {
    SCOPED_TRACE(a.keys);
    caller().type(a.keys);
    EXPECT_EQ(confirm_delete(s), a.yes);
    EXPECT_TRUE(caller().script_done());
  }
  // Six silent waits count as no, and the y comes too late to delete anything.
  caller().silent_waits(6).type("y");
  EXPECT_FALSE(confirm_delete(s));
}

TEST_F(CardTest, DeleteQuestionPlaceAndCursor) {
  CursorAt cursor;
  VirtualScreen asked;
  caller().type("x").snapshot(&asked);
  record_cursor(&cursor);
  caller().type("n");
  confirm_delete(s);
  EXPECT_SCREEN(asked, 23, 21, "    Delete this AD? [Y/N]     ", "@X0E");
  // The text starts at column 23 with 4 blanks and 21 characters of question, so the cursor waits
  // at 23 + 25 = 48, right behind the bracket.
  EXPECT_EQ(cursor, (CursorAt{48, 21}));
}

TEST_F(CardTest, HangUpAtTheDeleteQuestionIsNo) {
  caller().hang_up();
  EXPECT_FALSE(confirm_delete(s));
}

}  // namespace
}  // namespace zobek::test
