// SPDX-License-Identifier: GPL-2.0-or-later
// The two-digit category prompt and the clearing of its texts, driven by the
// scripted caller.
#include "door/ads/category_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/session_fixture.h"

namespace zobek::test {
namespace {

// Scripts the caller's keys first and then calls ask(), which reads them at column 65, row 8, so a
// test checks both the number returned and what the field shows. Only five categories get names
// here, which lets a number within 1 to 20 still be refused. The last test needs no names and uses
// the plain session fixture.
class CategoryInputTest : public SessionTest {
 protected:
  CategoryInputTest() {
    for (int i : {1, 3, 7, 12, 20}) s.categories[i].name = "CATEGORY " + std::to_string(i);
  }
  int16_t ask(bool show_leading_zero = false) {
    return category_input(s, 65, 8, show_leading_zero);
  }
};

TEST_F(CategoryInputTest, EnterOnTheEmptyFieldGivesZero) {
  caller().type("\r");
  EXPECT_EQ(ask(), 0);
  EXPECT_FALSE(s.input_timed_out);
}

TEST_F(CategoryInputTest, NamedCategoryIsTaken) {
  caller().type("7\r");
  EXPECT_EQ(ask(), 7);
  caller().type("20\r");
  EXPECT_EQ(ask(), 20);
}

TEST_F(CategoryInputTest, RefusedNumbersAskAgainInAnEmptyField) {
  // 5 has no name, 21 and 0 are no category; each starts over.
  for (const char* refused : {"5", "21", "0", "00", "99"}) {
    SCOPED_TRACE(refused);
    VirtualScreen again;
    // The snapshot sits between the refused Enter and the 3, so it catches the field after its
    // reset.
    caller().type(std::string(refused) + "\r").snapshot(&again).type("3\r");
    EXPECT_EQ(ask(), 3);
    EXPECT_SCREEN(again, 65, 8, ".. ");
  }
}

TEST_F(CategoryInputTest, LettersCannotBeTyped) {
  // The letters are dropped and the digits join: a1b2 leaves 12, a named category.
  caller().type("a1b2\r");
  EXPECT_EQ(ask(), 12);
  EXPECT_SCREEN(screen(), 65, 8, "12");
}

TEST_F(CategoryInputTest, LeadingZeroShownOnlyWhenAsked) {
  caller().type("7\r");
  EXPECT_EQ(ask(/*show_leading_zero=*/true), 7);
  EXPECT_SCREEN(screen(), 65, 8, "07", "@X0F");
  caller().type("3\r");
  EXPECT_EQ(ask(/*show_leading_zero=*/false), 3);
  // The dot is the unused second place, still showing.
  EXPECT_SCREEN(screen(), 65, 8, "3. ");
}

TEST_F(CategoryInputTest, SilenceGivesZeroEvenWithADigitTyped) {
  // 7 is a named category, but without Enter it doesn't count.
  caller().type("7").silent_waits(6);
  EXPECT_EQ(ask(), 0);
  EXPECT_TRUE(s.input_timed_out);
}

TEST_F(CategoryInputTest, LostCarrierGivesZero) {
  caller().type("7").hang_up();
  EXPECT_EQ(ask(), 0);
}

TEST_F(SessionTest, ClearCategoryPromptBlanksTitlePromptAndHint) {
  kit().goto_xy(57, 3);
  kit().display_macros("@X09PLACE AD");
  kit().goto_xy(53, 8);
  kit().display_macros("@X0FC @X0Eategory : @X0F07");
  kit().goto_xy(44, 14);
  kit().display_macros("@X0FCategory (1-20) .... Enter to QUIT");
  clear_category_prompt(s);
  // PLACE AD covers columns 57 to 64; the blanks must reach from 55 to 66.
  EXPECT_SCREEN(screen(), 55, 3, std::string(12, ' '));
  EXPECT_SCREEN(screen(), 53, 8, std::string(15, ' '));
  EXPECT_SCREEN(screen(), 44, 14, std::string(34, ' '));
}

}  // namespace
}  // namespace zobek::test
