// SPDX-License-Identifier: GPL-2.0-or-later
// The message reader through the real door: menu key M while mail waits,
// the messages one after the other, the read marks in MESS.DAT, the cleared
// name entry and deletion flags, the janitor's read that changes nothing,
// and the file errors that end the session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/screen_assert.h"
#include "tests/messages/message_screens.h"

namespace zobek::test {
namespace {

// Three messages for the caller, with one for somebody else among them.
class ReadMessagesTest : public ::testing::Test {
 protected:
  // The caller's mail sits at records 0, 2 and 3 and JANE ROE's at 1, so a reader that took
  // neighbours instead of matching the recipient would show LAMP or mark record 1.
  ReadMessagesTest() {
    MessageRecord first =
        mail("JOHN DOE", "ANNABELLE LONGNAME", "RED BIKE", {"Is it sold?", "I can pay cash."});
    MessageRecord other = mail("JANE ROE", "BOB", "LAMP", {"Lamp?"});
    MessageRecord second = mail("JOHN DOE", "BOB", "TV", {"Hi"});
    // mail() fills in 555-0101; emptying it here makes the second card prove that the phone of the
    // first is wiped.
    second.phone = "";
    MessageRecord third = mail("JOHN DOE", "CY", "SOFA", {"Sofa?"});
    messages = {first, other, second, third};
    write_mail(run, messages, {"JOHN DOE", "JANE ROE"});
  }

  ScriptedLine& caller() { return run.caller(); }

  // Which records of MESS.DAT are marked read.
  std::vector<int> marked() {
    std::vector<int> out;
    const std::vector<MessageRecord> all = stored_messages(run);
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].deleted == 1) out.push_back(static_cast<int>(i));
    }
    return out;
  }

  // Flags are numbered from 1, hence n - 1. A file of the wrong size gives 0xEE, which matches
  // neither the 0 nor the 1 the tests expect, so it fails the test instead of indexing past the
  // end.
  uint8_t flag(int n) {
    const std::string flags = run.door.read("DELTRK.DAT");
    return flags.size() == kDeletionFlagsSize ? static_cast<uint8_t>(flags[n - 1]) : 0xEE;
  }

  std::vector<MessageRecord> messages;
  DoorRun run;
};

TEST_F(ReadMessagesTest, ThreeMessagesOneAfterTheOther) {
  VirtualScreen first, second, third, menu;
  size_t before = 0, after = 0;
  caller().type("M").snapshot(&first).type("C").snapshot(&second).type("C").snapshot(&third);
  caller().then([&] { before = run.caller().sent.size(); }).type("C");
  caller().then([&] { after = run.caller().sent.size(); }).type("Q").snapshot(&menu).type("Q");
  EXPECT_EQ(run.run(), 0);

  EXPECT_SCREEN(first, 1, 1, "MESSAGE READER");
  EXPECT_SCREEN(first, 15, 7, "    Message:    ", "@X02");
  EXPECT_SCREEN(first, 18, 9, "ANNABELLE LONGNAME", "@X0E");
  EXPECT_SCREEN(first, 18, 10, "JOHN DOE", "@X0E");
  EXPECT_SCREEN(first, 18, 11, "RED BIKE", "@X0E");
  EXPECT_SCREEN(first, 46, 11, "11/30/2026", "@X0E");
  EXPECT_SCREEN(first, 19, 12, "25", "@X0C");
  EXPECT_SCREEN(first, 46, 12, "555-0101", "@X02");
  EXPECT_SCREEN(first, 8, 15, "Is it sold?", "@X0E");
  EXPECT_SCREEN(first, 8, 16, "I can pay cash.", "@X0E");
  EXPECT_SCREEN(first, 22, 21, "L eave Message  C ontinue  K eep  Q uit");
  EXPECT_SCREEN(first, 22, 21, "L eave Message", "@X0A");
  EXPECT_SCREEN(first, 38, 21, "C ontinue", "@X0F");
  EXPECT_SCREEN(first, 49, 21, "K eep", "@X0E");
  EXPECT_SCREEN(first, 56, 21, "Q uit", "@X0C");

  // The first message's texts are gone where the second's are shorter.
  EXPECT_SCREEN(second, 18, 9, "BOB" + blanks(15));
  EXPECT_SCREEN(second, 18, 11, "TV" + blanks(6));
  EXPECT_SCREEN(second, 46, 12, blanks(14));
  EXPECT_SCREEN(second, 8, 15, "Hi" + blanks(9));
  EXPECT_SCREEN(second, 8, 16, blanks(15));
  EXPECT_SCREEN(second, 38, 21, "C ontinue", "@X0F");

  EXPECT_SCREEN(third, 18, 9, "CY" + blanks(16));
  EXPECT_SCREEN(third, 8, 15, "Sofa?");
  EXPECT_SCREEN(third, 38, 21, "C ontinue", "@X01");
  EXPECT_GT(before, 0u);
  EXPECT_EQ(after, before) << "C at the last message did something";

  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 51, 11, "   ");
  EXPECT_SCREEN(menu, 55, 11, "M essage(s)");
  EXPECT_SCREEN(menu, 67, 11, "   ");

  EXPECT_EQ(marked(), (std::vector<int>{0, 2, 3}));
  const std::vector<MessageRecord> all = stored_messages(run);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[2].record_no, 2);
  EXPECT_EQ(all[2].lines[0], "Hi");
  EXPECT_EQ(run.door.read("MESS.DAT").substr(kMessageRecordSize, kMessageRecordSize),
            stored(messages[1]));
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1) + name_entry("JANE ROE"));
  EXPECT_EQ(flag(kMessFlag), 1);
  EXPECT_EQ(flag(kMessNameFlag), 1);
}

TEST_F(ReadMessagesTest, QuitAtTheFirstKeepsTheRestForTheNextRead) {
  std::vector<int> after_first;
  VirtualScreen menu, next;
  // marked() runs inside the script, between the two reads, because after run() the second read
  // has already changed the file.
  caller().type("M").type("Q").then([&] { after_first = marked(); }).snapshot(&menu);
  caller().type("M").snapshot(&next).type("Q").type("Q");
  run.run();

  EXPECT_EQ(after_first, (std::vector<int>{0}));
  EXPECT_SCREEN(menu, 51, 11, "***");
  EXPECT_SCREEN(next, 18, 9, "BOB", "@X0E");
  EXPECT_SCREEN(next, 38, 21, "C ontinue", "@X0F");
  EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
  // Record 3 is still unread, so the name entry stays live and its flag down, while MESS.DAT's
  // flag is up from the marks.
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE") + name_entry("JANE ROE"));
  EXPECT_EQ(flag(kMessFlag), 1);
  EXPECT_EQ(flag(kMessNameFlag), 0);
}

// K keeps a message unread: the next session's menu still marks the mail
// and its reader starts with it; once read to the end, the mark goes.
TEST_F(ReadMessagesTest, KeptMessageWaitsForTheNextSession) {
  VirtualScreen first, second, last, menu;
  caller().type("M").snapshot(&first).type("K").snapshot(&second).type("C").snapshot(&last);
  caller().type("K").snapshot(&menu).type("Q");
  run.run();
  EXPECT_SCREEN(first, 49, 21, "K eep", "@X0E");
  EXPECT_SCREEN(second, 18, 9, "BOB", "@X0E");
  // K at the last message keeps it and leaves the reader.
  EXPECT_SCREEN(last, 38, 21, "C ontinue", "@X01");
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 51, 11, "***");
  EXPECT_EQ(marked(), (std::vector<int>{2}));
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE") + name_entry("JANE ROE"));
  EXPECT_EQ(flag(kMessNameFlag), 0);

  DoorRun next;
  next.use_door(run.door);
  VirtualScreen start, again, end;
  next.caller().snapshot(&start).type("M").snapshot(&again).type("C").type("Q").snapshot(&end);
  next.caller().type("Q");
  next.run();
  EXPECT_TRUE(next.caller().script_done());
  EXPECT_SCREEN(start, 51, 11, "***");
  EXPECT_SCREEN(again, 18, 9, "ANNABELLE LONGNAME", "@X0E");
  EXPECT_SCREEN(end, 51, 11, "   ");
  EXPECT_EQ(marked(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1) + name_entry("JANE ROE"));
  EXPECT_EQ(flag(kMessNameFlag), 1);
}

TEST_F(ReadMessagesTest, TheTimeLimitAtAMessageLeavesItUnread) {
  run.write_pcboard_sys("JOHN DOE", true, 1);
  caller().type("M").silent_waits(4);
  run.run();
  EXPECT_NE(run.caller().sent.find("Time Limit Exceeded!"), std::string::npos);
  EXPECT_EQ(marked(), (std::vector<int>{}));
}

TEST_F(ReadMessagesTest, FiveSilentMinutesEndTheReaderAsQuitDoes) {
  VirtualScreen menu;
  // Nine silent waits stay one short of the limit, x starts the count again and the ten that
  // follow run it out.
  caller().type("M").silent_waits(9).type("x").silent_waits(10).snapshot(&menu).type("Q");
  run.run();
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 51, 11, "***");
  EXPECT_EQ(marked(), (std::vector<int>{0}));
}

// A reader thrown out has not read the message on the screen, only those
// he left before.
TEST_F(ReadMessagesTest, AShownMessageIsNotReadWhenTheLineDrops) {
  caller().type("M").type("C").hang_up();
  run.run();
  EXPECT_EQ(marked(), (std::vector<int>{0}));
  EXPECT_EQ(flag(kMessFlag), 1);
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE") + name_entry("JANE ROE"));
}

TEST_F(ReadMessagesTest, ReplyGoesToTheSenderAndTheMessageComesBack) {
  VirtualScreen again;
  caller().type("M").type("L").type("\r").type("Thanks\r\r").type("S").snapshot(&again);
  caller().type("Q").type("Q");
  run.run();
  EXPECT_SCREEN(again, 18, 9, "ANNABELLE LONGNAME");
  EXPECT_SCREEN(again, 38, 21, "C ontinue", "@X0F");
  const std::vector<MessageRecord> all = stored_messages(run);
  ASSERT_EQ(all.size(), 5u);
  // The reply is appended as the fifth record: the names swap places, title and price carry over,
  // and the date is its own, not the 20261130 of the message answered.
  EXPECT_EQ(all[4].recipient, "ANNABELLE LONGNAME");
  EXPECT_EQ(all[4].sender, "JOHN DOE");
  EXPECT_EQ(all[4].title, "RED BIKE");
  EXPECT_EQ(all[4].price, "25");
  EXPECT_EQ(all[4].date, "20261221");
  EXPECT_EQ(all[4].lines[0], "Thanks");
  EXPECT_EQ(all[4].deleted, 0);
  EXPECT_EQ(marked(), (std::vector<int>{0}));
}

// The middle message is already marked read, so C goes from JANE ROE straight to ZED, which is
// then the last. Unlike a caller's read this one leaves marks, index and flags as they were, and
// the *** stays.
TEST(ReadMessagesJanitorTest, JanitorReadsEverybodysMailAndChangesNothing) {
  DoorRun run;
  run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
  write_mail(run,
             {mail("JANE ROE", "BOB", "LAMP", {"Lamp?"}), mail("BOB KAY", "CY", "TV", {"Old"}, 1),
              mail("ZED", "ANN", "SOFA", {"Sofa?"})},
             {"JANE ROE", "ZED"});
  const std::string mess = run.door.read("MESS.DAT");
  const std::string names = run.door.read("MESSNAME.DAT");
  VirtualScreen first, second, menu;
  run.caller().type("Y").type("M").snapshot(&first).type("C").snapshot(&second);
  run.caller().type("Q").snapshot(&menu).type("Q");
  run.run();

  EXPECT_SCREEN(first, 18, 10, "JANE ROE");
  EXPECT_SCREEN(first, 38, 21, "C ontinue", "@X0F");
  // Five blanks cover the rest of the eight characters of JANE ROE.
  EXPECT_SCREEN(second, 18, 10, "ZED     ");
  EXPECT_SCREEN(second, 38, 21, "C ontinue", "@X01");
  EXPECT_SCREEN(menu, 51, 11, "***");
  EXPECT_EQ(run.door.read("MESS.DAT"), mess);
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), names);
  EXPECT_EQ(run.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\0'));
}

// The *** comes from the name index, which still lists the caller although his one message is
// read; M finds nothing and puts the index right without raising a deletion flag.
TEST(ReadMessagesEmptyTest, NameEntryWithoutLiveMailIsClearedAndNothingShown) {
  DoorRun run;
  write_mail(run, {mail("JOHN DOE", "BOB", "TV", {"Read"}, 1)}, {"JOHN DOE"});
  const std::string mess = run.door.read("MESS.DAT");
  VirtualScreen before, menu;
  run.caller().snapshot(&before).type("M").snapshot(&menu).type("Q");
  run.run();

  EXPECT_SCREEN(before, 51, 11, "***");
  // Raw output is searched, since the menu has replaced the search text by the time of the
  // snapshot.
  EXPECT_NE(run.caller().sent.find("Locating Message"), std::string::npos);
  EXPECT_EQ(run.caller().sent.find("    Message:    "), std::string::npos);
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 51, 11, "   ");
  EXPECT_EQ(run.door.read("MESS.DAT"), mess);
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1));
  EXPECT_EQ(run.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\0'));
}

// The janitor's index promised mail but nothing is unread: the entry found
// at start-up is cleared under his name as for any caller, and the flags
// stay down.
TEST(ReadMessagesEmptyTest, JanitorWithoutUnreadMailClearsTheEntryFound) {
  DoorRun run;
  run.door.write_lines("PEOPLE.FIL", {"JOHN DOE"});
  write_mail(run, {mail("ZED", "BOB", "TV", {"Read"}, 1)}, {"ZED", "JANE ROE"});
  const std::string mess = run.door.read("MESS.DAT");
  VirtualScreen before, menu;
  run.caller().type("Y").snapshot(&before).type("M").snapshot(&menu).type("Q");
  run.run();

  EXPECT_SCREEN(before, 51, 11, "***");
  EXPECT_EQ(run.caller().sent.find("    Message:    "), std::string::npos);
  EXPECT_SCREEN(menu, 56, 3, "MAIN  MENU");
  EXPECT_SCREEN(menu, 51, 11, "   ");
  EXPECT_EQ(run.door.read("MESS.DAT"), mess);
  // The first entry, ZED, comes back as JOHN DOE and deleted, while JANE ROE's keeps its bytes.
  EXPECT_EQ(run.door.read("MESSNAME.DAT"), name_entry("JOHN DOE", 1) + name_entry("JANE ROE"));
  EXPECT_EQ(run.door.read("DELTRK.DAT"), std::string(kDeletionFlagsSize, '\0'));
}

// ---- File errors --------------------------------------------------------------

struct ErrorCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Run when the door waits at the first message.
  void (*at_message)(DoorRun&);
  const char* keys;  // typed from there on
  bool read_only_from_start;
  // Start column that centres the text in 80: 46 characters give (80 - 46) / 2 = 17, the 50 with
  // MESSNAME.DAT give 15.
  int x;
  const char* text;
  size_t records;  // MESS.DAT's records afterwards
};

class ReadMessagesErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadMessagesErrorTest, EndsTheSessionOnTheErrorScreen) {
  const ErrorCase& c = GetParam();
  DoorRun run;
  write_mail(run,
             {mail("JOHN DOE", "BOB", "TV", {"Hi"}), mail("JOHN DOE", "CY", "SOFA", {"Sofa?"})},
             {"JOHN DOE"});
  if (c.read_only_from_start) run.door.make_read_only("MESS.DAT");
  const std::string names = run.door.read("MESSNAME.DAT");
  run.caller().type("M").then([&] { c.at_message(run); }).type(c.keys).type("I");
  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(run.caller().script_done()) << "the door went on after the error";
  EXPECT_SCREEN(run.closing_screen(), c.x, 11, c.text);
  EXPECT_EQ(run.door.size("MESS.DAT"), static_cast<int64_t>(c.records * kMessageRecordSize));
}

// The reply case locks the file once the first message is up and marked, so the failure falls on
// the store. In the clear case C shows the second and last message, and then clearing is due.
INSTANTIATE_TEST_SUITE_P(
    Errors, ReadMessagesErrorTest,
    ::testing::Values(
        // Marking the first message read fails.
        ErrorCase{"mark", [](DoorRun&) {}, "C", true, 17,
                  "MESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!", 2},
        // The reply cannot be stored: nothing of it reaches MESS.DAT.
        ErrorCase{"reply", [](DoorRun& r) { r.door.make_read_only("MESS.DAT"); }, "L\rHi\r\rS",
                  false, 17, "MESS.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!", 2},
        // The name entry cannot be cleared after the last message.
        ErrorCase{"clear", [](DoorRun& r) { r.door.make_read_only("MESSNAME.DAT"); }, "CQ", false,
                  15, "MESSNAME.DAT FILE ERROR!! PLEASE NOTIFY THE SYSOP!", 2}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zobek::test
