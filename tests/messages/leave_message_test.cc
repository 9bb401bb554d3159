// SPDX-License-Identifier: GPL-2.0-or-later
// The message card through the real door: the caller reads a message
// (menu key M), answers its sender with L, types the phone and the lines,
// and saves, edits or drops the reply; checked on the caller's screen and
// on the bytes of MESS.DAT and MESSNAME.DAT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// One text field in its stored form: the length byte of the full width,
// then the text padded with blanks.
std::string slot(const std::string& text, size_t width) {
  return std::string(1, static_cast<char>(width)) + text + blanks(width - text.size());
}

class LeaveMessageTest : public ::testing::Test {
 protected:
  LeaveMessageTest() {
    write_mail(run, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
  }

  ScriptedLine& caller() { return run.caller(); }

  // M and L: the reply card waits at the phone field.
  ScriptedLine& reply() { return caller().type("M").type("L"); }

  // The reply as stored behind the message it answers.
  std::vector<MessageRecord> replies() {
    std::vector<MessageRecord> all = stored_messages(run);
    if (!all.empty()) all.erase(all.begin());
    return all;
  }

  DoorRun run;
};

// A pasted reply, phone and lines in one burst, fills the card in order; a
// key behind the blank line that ends it is no answer to the save question.
TEST_F(LeaveMessageTest, APastedReplyFillsTheCardAndNeverAnswersTheQuestion) {
  VirtualScreen asking;
  reply().key("555-9876\r\nStill for sale?\r\nCall me.\r\n\r\nA").snapshot(&asking);
  caller().type("S").type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);

  EXPECT_SCREEN(asking, 28, 21, "S ave  E dit  A bort");
  const std::vector<MessageRecord> stored = replies();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].phone, "555-9876");
  EXPECT_EQ(stored[0].lines[0], "Still for sale?");
  EXPECT_EQ(stored[0].lines[1], "Call me.");
  EXPECT_EQ(stored[0].lines[2], "");
}

TEST_F(LeaveMessageTest, SavedReplyIsStoredForTheSenderAndTheMessageShownAgain) {
  VirtualScreen card, typing, asking, again;
  reply().snapshot(&card).type("555-9876\r").snapshot(&typing);
  caller().type("Still for sale?\r").type("Call me.\r").type("\r").snapshot(&asking);
  caller().type("S").snapshot(&again).type("Q").type("Q");
  EXPECT_EQ(run.run(), 0);

  EXPECT_SCREEN(card, 1, 1, "MESSAGE CARD");
  EXPECT_SCREEN(card, 15, 7, "    Message:    ", "@X02");
  EXPECT_SCREEN(card, 18, 9, "JOHN DOE", "@X0E");
  EXPECT_SCREEN(card, 18, 10, "ANN LEE", "@X0E");
  EXPECT_SCREEN(card, 18, 11, "RED BIKE", "@X0E");
  EXPECT_SCREEN(card, 46, 11, "12/21/2026", "@X0E");
  EXPECT_SCREEN(card, 19, 12, "25", "@X0C");
  EXPECT_SCREEN(card, 23, 21, blanks(30));
  EXPECT_EQ(card.where_x(), 46);
  EXPECT_EQ(card.where_y(), 12);

  EXPECT_SCREEN(typing, 46, 12, "555-9876", "@X02");
  EXPECT_SCREEN(typing, 23, 21, "Enter on a blank line to exit!", "@X0A");
  EXPECT_EQ(typing.where_x(), 8);
  EXPECT_EQ(typing.where_y(), 15);

  EXPECT_SCREEN(asking, 8, 15, row_text("Still for sale?"));
  EXPECT_SCREEN(asking, 8, 16, row_text("Call me."));
  EXPECT_SCREEN(asking, 23, 21, "     S ave  E dit  A bort     ");
  EXPECT_SCREEN(asking, 28, 21, "S ave", "@X0A");
  EXPECT_SCREEN(asking, 35, 21, "E dit", "@X0F");
  EXPECT_SCREEN(asking, 42, 21, "A bort", "@X0C");

  // Back at the message he answered, with its prompt.
  EXPECT_SCREEN(again, 1, 1, "MESSAGE READER");
  EXPECT_SCREEN(again, 18, 9, "ANN LEE");
  EXPECT_SCREEN(again, 8, 15, "Is it sold?");
  EXPECT_SCREEN(again, 22, 21, "L eave Message");

  std::string expected = slot("ANN LEE", 40) + slot("JOHN DOE", 40) + slot("20261221", 8) +
                         slot("RED BIKE", 20) + slot("25", 10) + slot("555-9876", 14) +
                         slot("Still for sale?", 60) + slot("Call me.", 60);
  for (int i = 3; i <= 6; ++i) expected += slot("", 60);
  expected += std::string(1, '\0') + std::string(4, '\xff');
  ASSERT_EQ(expected.size(), kMessageRecordSize);
  const std::string mess = run.door.read("MESS.DAT");
  ASSERT_EQ(mess.size(), 2 * kMessageRecordSize);
  EXPECT_EQ(mess.substr(kMessageRecordSize), expected);
  // The answered message was cleared as the caller's last; the sender is listed.
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1) + name_entry("ANN LEE"));
}

TEST_F(LeaveMessageTest, DateOfTheDayWithLeadingZeros) {
  run.platform.clock.start = {{1994, 3, 5}, 10, 0, 0};
  VirtualScreen card;
  reply().snapshot(&card).type("\r").type("\r").type("S").type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(card, 46, 11, "03/05/1994", "@X0E");
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].date, "19940305");
}

TEST_F(LeaveMessageTest, SecondReplyToTheSameSenderAddsNoSecondNameEntry) {
  reply().type("\r").type("First\r\r").type("S");
  caller().type("L").type("\r").type("Second\r\r").type("S").type("Q").type("Q");
  run.run();
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].lines[0], "First");
  EXPECT_EQ(r[1].lines[0], "Second");
  EXPECT_EQ(r[1].recipient, "ANN LEE");
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1) + name_entry("ANN LEE"));
}

TEST_F(LeaveMessageTest, AbortAndSilenceStoreNothing) {
  struct Case {
    const char* name;
    bool silent;
  };
  for (const Case c : {Case{"abort", false}, Case{"silence", true}}) {
    DoorRun r;
    write_mail(r, {mail("JOHN DOE", "ANN LEE", "RED BIKE", {"Is it sold?"})}, {"JOHN DOE"});
    VirtualScreen after;
    r.caller().type("M").type("L").type("555\r").type("Nice\r\r");
    if (c.silent) {
      // Six silent waits at the prompt end the reader as Q does.
      r.caller().silent_waits(6).snapshot(&after).type("Q");
    } else {
      r.caller().type("A").snapshot(&after).type("Q").type("Q");
    }
    r.run();
    EXPECT_EQ(r.door.size("MESS.DAT"), static_cast<int64_t>(kMessageRecordSize)) << c.name;
    EXPECT_EQ(r.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1)) << c.name;
    EXPECT_SCREEN(after, 1, 1, c.silent ? "01" : "MESSAGE READER") << c.name;
    if (c.silent) {
      EXPECT_SCREEN(after, 56, 3, "MAIN  MENU") << c.name;
    }
  }
}

// Three silent minutes in the editing end the editing only: the question
// is open again, and a message saved then does not end the reader.
TEST_F(LeaveMessageTest, SilenceWhileEditingLeavesTheSaveQuestionOpen) {
  VirtualScreen asking, again;
  reply().type("\r").type("Hi\r\r").type("E").silent_waits(6).snapshot(&asking);
  caller().type("S").snapshot(&again).type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(asking, 28, 21, "S ave  E dit  A bort");
  EXPECT_SCREEN(again, 1, 1, "MESSAGE READER");
  EXPECT_SCREEN(again, 22, 21, "L eave Message");
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], "Hi");
}

TEST_F(LeaveMessageTest, EnterOnTheEmptyFirstLineEndsTheText) {
  VirtualScreen asking;
  reply().type("\r").type("\r").snapshot(&asking).type("S").type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(asking, 28, 21, "S ave  E dit  A bort");
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  for (const std::string& line : r[0].lines) EXPECT_EQ(line, "");
  EXPECT_EQ(r[0].phone, "");
  const std::string mess = run.door.read("MESS.DAT");
  EXPECT_EQ(mess.substr(kMessageRecordSize + kMsgLinesOffset, 61), slot("", 60));
}

TEST_F(LeaveMessageTest, WordsWrapToTheNextLineAndTheSixthLineRefusesMore) {
  const std::string second = std::string(50, 'a') + " bcdefghi";  // 59: one more fills it
  VirtualScreen wrapped, sixth;
  reply().type("\r").type("one\r").type(second + "jk").snapshot(&wrapped);
  caller().type("\r").type("four\r").type("five\r");
  caller().type(std::string(60, 'x') + "yz").snapshot(&sixth).type("\r");
  caller().type("S").type("Q").type("Q");
  run.run();

  // The word that met the full line went on to line 3.
  EXPECT_SCREEN(wrapped, 8, 16, std::string(50, 'a') + " " + dots(9));
  EXPECT_SCREEN(wrapped, 8, 17, row_text("bcdefghijk"));
  EXPECT_SCREEN(wrapped, 8, 17, "bcdefghijk", "@X0E");
  EXPECT_EQ(wrapped.where_x(), 18);
  EXPECT_EQ(wrapped.where_y(), 17);
  EXPECT_SCREEN(sixth, 8, 20, std::string(60, 'x'));
  EXPECT_SCREEN(sixth, 68, 20, " ");

  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], "one");
  EXPECT_EQ(r[0].lines[1], std::string(50, 'a'));
  EXPECT_EQ(r[0].lines[2], "bcdefghijk");
  EXPECT_EQ(r[0].lines[3], "four");
  EXPECT_EQ(r[0].lines[4], "five");
  EXPECT_EQ(r[0].lines[5], std::string(60, 'x'));
}

TEST_F(LeaveMessageTest, AWordAsLongAsTheLineStartsTheNextLineWithTheExtraCharacter) {
  reply().type("\r").type(std::string(60, 'w') + "v").type("u\r\r").type("S").type("Q").type("Q");
  run.run();
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], std::string(60, 'w'));
  EXPECT_EQ(r[0].lines[1], "vu");
}

// A text pasted in one burst fills the lines as typing does: the keys that
// came while a word was carried go on into the next line.
TEST_F(LeaveMessageTest, APastedTextFillsTheLines) {
  std::string paste;
  for (int i = 0; i < 14; ++i) paste += "pasted" + std::to_string(i % 10) + " ";  // 112
  reply().type("\r").key(paste + "\r").type("\r").type("S").type("Q").type("Q");
  run.run();
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  // Seven words and their blanks make 56 characters, the blank cut when
  // read back.
  EXPECT_EQ(r[0].lines[0], paste.substr(0, 55));
  EXPECT_EQ(r[0].lines[1], paste.substr(56, 55));
  EXPECT_EQ(r[0].lines[2], "");
}

TEST_F(LeaveMessageTest, BackspaceOnAnEmptyLineGoesBackToTheLineAbove) {
  VirtualScreen first, back;
  reply().type("\r").type("\b").snapshot(&first).type("one\r").type("two\r");
  caller().type("\b").snapshot(&back).type("X\r").type("\r").type("S").type("Q").type("Q");
  run.run();
  // On line 1 Backspace does nothing.
  EXPECT_EQ(first.where_x(), 8);
  EXPECT_EQ(first.where_y(), 15);
  EXPECT_EQ(back.where_x(), 11);
  EXPECT_EQ(back.where_y(), 16);
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], "one");
  EXPECT_EQ(r[0].lines[1], "twoX");
  EXPECT_EQ(r[0].lines[2], "");
}

// A silent phone field asks for no lines, yet the save question comes and
// waits its own three minutes; a message saved then does not end the reader.
TEST_F(LeaveMessageTest, SilenceAtThePhoneSkipsTheLinesButNotTheSaveQuestion) {
  VirtualScreen asking, still, again;
  reply().silent_waits(6).snapshot(&asking).silent_waits(5).snapshot(&still);
  caller().type("S").snapshot(&again).type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(asking, 23, 21, "     S ave  E dit  A bort     ");
  EXPECT_EQ(run.caller().sent.find("Enter on a blank line to exit!"), std::string::npos);
  EXPECT_SCREEN(still, 28, 21, "S ave  E dit  A bort");
  EXPECT_SCREEN(again, 1, 1, "MESSAGE READER");
  EXPECT_SCREEN(again, 22, 21, "L eave Message");
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].phone, "");
  for (const std::string& line : r[0].lines) EXPECT_EQ(line, "");
}

// ---- edit_message -----------------------------------------------------------

TEST_F(LeaveMessageTest, NewMessageDotsEveryOldLineAndTakesTheNewText) {
  VirtualScreen question, renewed;
  reply().type("555-1234\r").type("hello\r").type("wide world\r").type("\r").type("E");
  caller().type("\r").type("x").snapshot(&question);
  caller().type("N").snapshot(&renewed).type("new\r\r").type("S").type("Q").type("Q");
  run.run();

  EXPECT_SCREEN(question, 16, 21, "N ew Message   E dit Message   S kip Message");
  EXPECT_SCREEN(question, 16, 21, "N ew Message", "@X0A");
  EXPECT_SCREEN(question, 31, 21, "E dit Message", "@X0F");
  EXPECT_SCREEN(question, 47, 21, "S kip Message", "@X0C");
  EXPECT_SCREEN(renewed, 8, 15, dots(60));
  EXPECT_SCREEN(renewed, 8, 15, dots(5), "@X0F");
  EXPECT_SCREEN(renewed, 8, 16, dots(60));
  EXPECT_SCREEN(renewed, 8, 16, dots(10), "@X0F");
  EXPECT_SCREEN(renewed, 16, 21, "       Enter on a blank line to exit!         ");
  EXPECT_SCREEN(renewed, 23, 21, "Enter on a blank line to exit!", "@X0A");
  EXPECT_EQ(renewed.where_x(), 8);
  EXPECT_EQ(renewed.where_y(), 15);

  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], "new");
  EXPECT_EQ(r[0].lines[1], "");
  EXPECT_EQ(r[0].phone, "555-1234");
}

// Three silent minutes at the New / Edit / Skip question count as E: the
// old lines are kept and edited from line 1.
TEST_F(LeaveMessageTest, SilenceAtTheNewEditSkipQuestionEditsTheLines) {
  VirtualScreen editing;
  reply().type("\r").type("hello\r").type("\r").type("E").type("\r");
  caller().silent_waits(6).snapshot(&editing).type(" there\r\r").type("S").type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(editing, 8, 15, row_text("hello"));
  EXPECT_SCREEN(editing, 16, 21, "       Enter on a blank line to exit!         ");
  EXPECT_EQ(editing.where_x(), 13);
  EXPECT_EQ(editing.where_y(), 15);
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], "hello there");
}

TEST_F(LeaveMessageTest, EditPhoneGoesOnBehindItsTextAndSkipKeepsTheLines) {
  VirtualScreen phone, skipped;
  reply().type("555-1234\r").type("hello\r").type("\r").type("E").snapshot(&phone);
  caller().type("\b\b\b\b9876\r").type("S").snapshot(&skipped).type("S").type("Q").type("Q");
  run.run();

  EXPECT_EQ(phone.where_x(), 54);
  EXPECT_EQ(phone.where_y(), 12);
  EXPECT_SCREEN(phone, 28, 21, blanks(20));
  EXPECT_SCREEN(skipped, 16, 21, blanks(12) + "S ave  E dit  A bort" + blanks(12));
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].phone, "555-9876");
  EXPECT_EQ(r[0].lines[0], "hello");
}

TEST_F(LeaveMessageTest, EnterOnAnEmptiedLineClosesTheGap) {
  VirtualScreen closed;
  reply().type("\r").type("l1\rl2\rl3\rfourth line is long\rfive\r").type("\r").type("E");
  caller().type("\r").type("E").type("\r\r").type("\b\b").type("\r").snapshot(&closed);
  caller().type("S").type("Q").type("Q");
  run.run();

  EXPECT_SCREEN(closed, 8, 17, row_text("fourth line is long"));
  EXPECT_SCREEN(closed, 8, 18, row_text("five"));
  EXPECT_SCREEN(closed, 8, 19, dots(60), "@X0F");
  EXPECT_SCREEN(closed, 16, 21, blanks(12) + "S ave  E dit  A bort" + blanks(14));
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  const std::vector<std::string> lines(r[0].lines.begin(), r[0].lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"l1", "l2", "fourth line is long", "five", "", ""}));
}

TEST_F(LeaveMessageTest, WithoutTextTheEditGoesStraightToTheLines) {
  VirtualScreen lines;
  reply().type("\r").type("\r").type("E").type("\r").snapshot(&lines);
  caller().type("late\r\r").type("S").type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(lines, 16, 21, blanks(12) + blanks(20) + blanks(14));
  EXPECT_EQ(lines.where_x(), 8);
  EXPECT_EQ(lines.where_y(), 15);
  const std::vector<MessageRecord> r = replies();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].lines[0], "late");
}

}  // namespace
}  // namespace zobek::test
