// SPDX-License-Identifier: GPL-2.0-or-later
// Placing an ad through the real door: menu key P, the category prompt, the
// card, the save / edit / abort question, and the ad as it lands on disk.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "door/ads/ad_files.h"
#include "shared/records.h"
#include "tests/ads/card_screen.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

// One text field in its stored form: the length byte of the full width,
// then the text padded with blanks.
std::string slot(const std::string& text, size_t width) {
  // The text must not be longer than the width, because the subtraction is unsigned and would
  // wrap. slot("X1", 5) gives a byte 5, "X1" and three blanks, six bytes in all.
  return std::string(1, static_cast<char>(width)) + text + std::string(width - text.size(), ' ');
}

class PlaceAdTest : public ::testing::Test {
 protected:
  // The card screen has to be in the door's directory before the session runs; its "AD CARD"
  // heading is what card_shown looks for.
  PlaceAdTest() { run.door.write("ADCRD.SCR", test_card_screen()); }

  ScriptedLine& caller() { return run.caller(); }

  // The fields of one ad, typed after P and the category.
  void type_ad(const std::string& category, const std::string& title,
               const std::string& phone = "555-1234", const std::string& extra = "X1",
               const std::string& price = "100") {
    // Typing stops on the first description line, so a test goes on with an Enter or a
    // description, and then with its answer to the question.
    caller().type("P").type(category + "\r");
    caller().type(title + "\r").type(phone + "\r").type(extra + "\r").type(price + "\r");
  }

  // The records are decoded from the file's bytes, apart from the door's own search.
  std::vector<AdRecord> stored(int category) {
    return ads_in(run.door.read(ad_file_name(category)));
  }

  // Searches everything sent, so it holds after the card has left the screen. Tests that expect no
  // file check this as well, since a script that never reached the card would leave no file
  // either.
  bool card_shown() const { return run.platform.caller.sent.find("AD CARD") != std::string::npos; }

  DoorRun run;
};

TEST_F(PlaceAdTest, StoredAdIsPaddedStampedAndFoundBySearch) {
  VirtualScreen card;
  VirtualScreen menu;
  // One letter of the title is typed before the snapshot: the cursor in column 15 shows that the
  // title field starts in column 14 and has the focus.
  caller().type("P").type("3\r").type("O").snapshot(&card);
  caller().type("ak table\r555-1234\rX1\r100\r").type("Solid oak\r\r").type("S");
  caller().snapshot(&menu).type("Q");
  EXPECT_EQ(run.run(), 0);

  EXPECT_SCREEN(card, 1, 1, "AD CARD");
  EXPECT_SCREEN(card, 8, 7, "CATEGORY 3");
  EXPECT_SCREEN(card, 14, 10, "JOHN DOE", "@X0E");
  // The card shows the date with slashes, while the record below holds it as 20261221.
  EXPECT_SCREEN(card, 43, 12, "12/21/2026", "@X0E");
  EXPECT_EQ(card.where_x(), 15);
  EXPECT_EQ(card.where_y(), 11);
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");

  std::string expected = slot("JOHN DOE", 40) + slot("20261221", 8) + slot("555-1234", 14) +
                         slot("X1", 5) + slot("Oak table", 20) + slot("Solid oak", 60);
  for (int i = 2; i <= 6; ++i) expected += slot("", 60);
  // The last byte is the deletion mark, zero for a live ad.
  expected += slot("100", 10) + std::string(1, '\0');
  ASSERT_EQ(expected.size(), kAdRecordSize);
  EXPECT_EQ(run.door.read("AD03.dat"), expected);

  AdPage page;
  int32_t position = -1;
  int count = 0;
  ASSERT_EQ(search_ads(run.door.dir(), page, "JOHN DOE", "20261221", "oak", 3, position, count),
            DoorError::kNone);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(page[0].title, "Oak table");
  EXPECT_EQ(page[0].phone, "555-1234");
  EXPECT_EQ(page[0].description[0], "Solid oak");
  EXPECT_EQ(page[0].description[1], "");
  EXPECT_EQ(page[0].record_no, 0);
}

// Escape on the empty title leaves the card, also after a title was typed
// and rubbed out; in a title with text it does nothing.
TEST_F(PlaceAdTest, EscapeOnTheEmptyTitleLeavesTheCardWithoutStoring) {
  VirtualScreen card, still, menu;
  caller().type("P").type("3\r").snapshot(&card);
  caller().type("ab").key("\x1b").wait(100).snapshot(&still);
  caller().type("\b\b").key("\x1b").wait(100).snapshot(&menu).type("Q");
  EXPECT_EQ(run.run(), 0);

  EXPECT_SCREEN(still, 1, 1, "AD CARD");
  EXPECT_SCREEN(still, 14, 11, "ab..", "");
  EXPECT_SCREEN(card, 23, 21, "Esc on an empty title to leave", "@X0A");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_FALSE(run.door.exists("AD03.dat"));
  EXPECT_EQ(run.platform.caller.sent.find("S ave"), std::string::npos);
  EXPECT_TRUE(caller().script_done());
}

TEST_F(PlaceAdTest, TheEscapeHintMakesWayForTheDescriptionsHint) {
  VirtualScreen phone, description;
  caller().type("P").type("3\r").type("Oak table\r").snapshot(&phone);
  caller().type("555\r\r\r").snapshot(&description).type("\r").type("A").type("Q");
  run.run();
  EXPECT_SCREEN(phone, 23, 21, std::string(33, ' '));
  EXPECT_SCREEN(description, 23, 21, "Enter on a blank line to exit!   ");
}

// Six minutes left: after one minute on the card the notice stands on row
// 25 over the card; the caller goes on typing and stores his ad whole.
TEST_F(PlaceAdTest, TheTimeNoticeComesOverTheCardAndTheAdIsKept) {
  run.write_pcboard_sys("JOHN DOE", true, 6);
  run.door.write("ADCRD.SCR", test_card_screen() + "\x1b[25;1HADCRD.SCR");
  VirtualScreen card, noticed, typing;
  caller().type("P").type("3\r").type("Oak").snapshot(&card).wait(65000).snapshot(&noticed);
  caller().type(" table\r555\r\r\r").wait(10000).snapshot(&typing).type("\r").type("S");
  caller().type("Q");
  EXPECT_EQ(run.run(), 0);

  EXPECT_SCREEN(noticed, 1, 25, " Your time is nearly up: 5 minutes left in this call.", "@X4F");
  EXPECT_SCREEN(noticed, 1, 1, "AD CARD");
  EXPECT_SCREEN(noticed, 14, 11, "Oak", "@X0E");
  EXPECT_EQ(noticed.where_x(), 17);
  EXPECT_EQ(card.row(25), "ADCRD.SCR");
  EXPECT_EQ(typing.row(25), "ADCRD.SCR");
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak table");
  EXPECT_EQ(ads[0].phone, "555");
}

// Both ads are placed in one session, so S must lead back to a menu that takes P again.
TEST_F(PlaceAdTest, SecondAdIsAppended) {
  type_ad("3", "First");
  caller().type("\r").type("S");
  type_ad("3", "Second");
  caller().type("\r").type("S").type("Q");
  run.run();
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].title, "First");
  EXPECT_EQ(ads[1].title, "Second");
}

TEST_F(PlaceAdTest, EnterAtTheCategoryPromptGoesBackToTheMenu) {
  VirtualScreen prompt;
  VirtualScreen back;
  // The "x" is no digit and leaves no trace: the snapshot still shows both dots of the prompt.
  caller().type("P").type("x").snapshot(&prompt).type("\r").snapshot(&back).type("Q");
  run.run();

  EXPECT_SCREEN(prompt, 57, 3, "PLACE AD", "@X09");
  EXPECT_SCREEN(prompt, 53, 8, "C ategory : .. ");
  EXPECT_SCREEN(prompt, 44, 14, "Category (1-20) .... Enter to QUIT");
  EXPECT_SCREEN(back, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(back, 53, 8, "  P lace an Ad ");
  EXPECT_SCREEN(back, 44, 14, std::string(11, ' ') + "Q uit to BBS" + std::string(11, ' '));
  EXPECT_FALSE(card_shown());
  EXPECT_FALSE(run.door.exists("AD03.dat"));
}

TEST_F(PlaceAdTest, UnnamedCategoryTwentyOneAndZeroAreRefusedInPlace) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    // Category 5 has its line in the file but no name, which is what makes it unusable.
    lines.push_back(n + " 30,@X0E" + (i == 5 ? "" : "CATEGORY " + std::to_string(i)));
  }
  run.door.write_lines("CATEGORY.DAT", lines);
  VirtualScreen refused;
  // The three refused numbers are followed directly by a good one. Had any been accepted, the next
  // keys would have gone into the card, and "Oak" would not be the only ad in category 3.
  caller().type("P").type("5\r").snapshot(&refused).type("21\r0\r3\r");
  caller().type("Oak\r\r\r\r").type("\r").type("S").type("Q");
  run.run();

  EXPECT_SCREEN(refused, 53, 8, "C ategory : .. ");
  EXPECT_FALSE(run.door.exists("AD05.dat"));
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak");
}

// A title needs two letters. Enter after "A" leaves the cursor behind it, so "B" completes the
// same title instead of starting the phone field.
TEST_F(PlaceAdTest, OneLetterTitleKeepsTheCallerInTheTitleField) {
  VirtualScreen again;
  caller().type("P").type("3\r").type("A\r").snapshot(&again);
  caller().type("B\r\r\r\r").type("\r").type("S").type("Q");
  run.run();
  EXPECT_EQ(again.where_x(), 15);
  EXPECT_EQ(again.where_y(), 11);
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "AB");
}

TEST_F(PlaceAdTest, EmptyPhoneShowsTheContactLineAndIsStoredBlank) {
  VirtualScreen card;
  caller().type("P").type("3\r").type("Oak\r").type("\r").snapshot(&card);
  caller().type("\r\r").type("\r").type("S").type("Q");
  run.run();
  EXPECT_SCREEN(card, 23, 14, "*** Contact seller by LEAVING a message ***");
  // The offset includes the length byte: 15 bytes are that byte and 14 blanks. The contact line is
  // shown on the card only and does not get into the record.
  EXPECT_EQ(run.door.read("AD03.dat").substr(kAdPhoneOffset, 15), slot("", 14));
  ASSERT_EQ(stored(3).size(), 1u);
  EXPECT_EQ(stored(3)[0].phone, "");
}

TEST_F(PlaceAdTest, WordCarriedToLineFourAndBackspaceBackToLineThree) {
  const std::string head = std::string(52, 'x') + " ";
  VirtualScreen wrapped;
  VirtualScreen back;
  type_ad("3", "Oak");
  caller().type("one\rtwo\r" + head + "abcdefg" + "h").snapshot(&wrapped);
  caller().type("ij").type(std::string(10, '\b')).type("\b").snapshot(&back);
  caller().type("!\r\r").type("S").type("Q");
  run.run();

  EXPECT_SCREEN(wrapped, 8, 17, head + dots(7));
  EXPECT_SCREEN(wrapped, 8, 18, "abcdefgh" + dots(52));
  EXPECT_EQ(wrapped.where_x(), 16);
  EXPECT_EQ(wrapped.where_y(), 18);
  EXPECT_EQ(back.where_x(), 8 + 53);
  EXPECT_EQ(back.where_y(), 17);
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].description, (std::array<std::string, 6>{"one", "two", head + "!", "", "", ""}));
}

TEST_F(PlaceAdTest, EditAgainAfterEChangesTheFieldsBeforeSaving) {
  type_ad("3", "Oak table");
  caller().type("Solid oak\r\r").type("E");
  // Each field opens with its old text and the cursor behind it. Five backspaces turn "Oak table"
  // into "Oak ", four leave "555-" of the phone, the extra field is passed unchanged, and three
  // empty the price.
  caller().type("\b\b\b\b\bchair\r").type("\b\b\b\b4321\r").type("\r").type("\b\b\b\r");
  caller().type("S");  // skip the description
  caller().type("S").type("Q");
  run.run();
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak chair");
  EXPECT_EQ(ads[0].phone, "555-4321");
  EXPECT_EQ(ads[0].price, "");
  EXPECT_EQ(ads[0].description[0], "Solid oak");
}

TEST_F(PlaceAdTest, AbortStoresNothing) {
  type_ad("3", "Oak");
  caller().type("\r").type("A").type("Q");
  run.run();
  EXPECT_TRUE(card_shown());
  EXPECT_FALSE(run.door.exists("AD03.dat"));
}

// Nobody at the keyboard must not publish an ad: silence at the question counts as an abort, and
// the Q that follows is read by the menu.
TEST_F(PlaceAdTest, SilenceAtTheQuestionStoresNothing) {
  type_ad("3", "Oak");
  caller().type("\r").silent_waits(6).type("Q");
  run.run();
  EXPECT_TRUE(card_shown());
  EXPECT_FALSE(run.door.exists("AD03.dat"));
}

TEST_F(PlaceAdTest, EditThenAbortStoresNothing) {
  type_ad("3", "Oak");
  caller().type("\r").type("E").type("en\r\r\r\r").type("new line\r\r").type("A").type("Q");
  run.run();
  EXPECT_TRUE(card_shown());
  EXPECT_FALSE(run.door.exists("AD03.dat"));
}

// The line drops in the phone field, when the ad already has a valid title.
TEST_F(PlaceAdTest, HangUpWhilePlacingStoresNothing) {
  caller().type("P").type("3\r").type("Oak\r555").hang_up();
  run.run();
  EXPECT_TRUE(card_shown());
  EXPECT_FALSE(run.door.exists("AD03.dat"));
}

// What was typed before the silence is kept, including the unfinished phone number, and the
// remaining fields stay empty. The question still takes a key, so S saves the ad.
TEST_F(PlaceAdTest, SilenceInAFieldSkipsToTheQuestion) {
  caller().type("P").type("3\r").type("Oak\r55").silent_waits(6).type("S").type("Q");
  run.run();
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak");
  EXPECT_EQ(ads[0].phone, "55");
  EXPECT_EQ(ads[0].extra, "");
  EXPECT_EQ(ads[0].description[0], "");
}

TEST_F(PlaceAdTest, SysopsCursorKeyCountsAsASilentWait) {
  // In LOCAL mode the keys come from the sysop's keyboard, whose cursor keys
  // the kit keeps for itself: the sixth silent wait ends the title field.
  ScriptedLine& keys = run.platform.console.keys;
  // Five silent waits alone would leave the title field open; the cursor key makes the sixth.
  keys.type("P").type("3\r").type("Oak").silent_waits(5).key("\x1b[A");
  keys.type("xyz\r").type("S").type("Q");  // ignored at the question, then S
  run.run(/*local=*/true);
  const std::vector<AdRecord> ads = stored(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].title, "Oak");
  // In local mode the ad is placed under SYSOP and not under the caller's name.
  EXPECT_EQ(ads[0].seller, "SYSOP");
  EXPECT_EQ(ads[0].phone, "");
}

}  // namespace
}  // namespace zobek::test
