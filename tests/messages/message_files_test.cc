// SPDX-License-Identifier: GPL-2.0-or-later
// MESS.DAT and MESSNAME.DAT as the door reads and writes them, checked
// against the bytes on disk of small fixture files.
#include "door/messages/message_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// The record number is left at its default, which reaches the disk as four 0xff bytes.
// store_message appends a message in that state; one that came from next_message carries its real
// number and is rewritten in place.
MessageRecord make_message(const std::string& recipient, const std::string& sender = "Ann Lee",
                           uint8_t deleted = 0) {
  MessageRecord m;
  m.recipient = recipient;
  m.sender = sender;
  m.date = "20240315";
  m.title = "RED BIKE";
  m.price = "$10";
  m.phone = "555-1234";
  m.lines[0] = "Is it still for sale?";
  m.deleted = deleted;
  return m;
}

// Records lie back to back with no header, so the index in the vector is also the record number on
// disk.
std::string stored_all(const std::vector<MessageRecord>& messages) {
  std::string out;
  for (const MessageRecord& m : messages) out += stored(m);
  return out;
}

// The name may have at most 40 characters, since the unsigned subtraction would wrap for a longer
// one.
std::string padded40(const std::string& name) { return name + std::string(40 - name.size(), ' '); }

// ---- store_message ----------------------------------------------------------

TEST(StoreMessageTest, FirstMessageEverCreatesBothFiles) {
  TempDir tmp;
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  ASSERT_EQ(error_number, DoorError::kNone);

  const std::string mess = tmp.read("MESS.DAT");
  ASSERT_EQ(mess.size(), kMessageRecordSize);
  // The length byte holds the full width of the field, 40, not the 9 characters of the name; the
  // blanks behind the name count as text.
  EXPECT_EQ(static_cast<uint8_t>(mess[kMsgRecipientOffset]), 40);
  EXPECT_EQ(mess.substr(kMsgRecipientOffset + 1, 40), padded40("Joe Smith"));
  // An appended record keeps -1 as its stored number. Its place in the file is what identifies it.
  EXPECT_EQ(mess.substr(kMsgRecordNoOffset, 4), std::string(4, '\xff'));
  EXPECT_EQ(mess[kMsgDeletedOffset], 0);
  const size_t line2 = kMsgLinesOffset + kMsgLineWidth + 1;
  EXPECT_EQ(static_cast<uint8_t>(mess[line2]), 60);
  EXPECT_EQ(mess.substr(line2 + 1, 60), std::string(60, ' '));

  const std::string names = tmp.read("MESSNAME.DAT");
  ASSERT_EQ(names.size(), kNameRecordSize);
  EXPECT_EQ(static_cast<uint8_t>(names[0]), 40);
  EXPECT_EQ(names.substr(1, 40), padded40("Joe Smith"));
  EXPECT_EQ(names[kNameDeletedOffset], 0);
}

TEST(StoreMessageTest, SecondMessageToTheSameNameAddsNoEntry) {
  TempDir tmp;
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  // The sender differs on purpose: only the recipient decides whether the index needs a new entry.
  error_number = store_message(tmp.dir(), make_message("Joe Smith", "Bob Day"));
  ASSERT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.size("MESS.DAT"), static_cast<int64_t>(2 * kMessageRecordSize));
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Joe Smith", 0));
}

TEST(StoreMessageTest, ClearedEntryGetsANewLiveEntryAfterIt) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith", "Ann Lee", 1)}));
  tmp.write("MESSNAME.DAT", name_entry("Joe Smith", 1));
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  ASSERT_EQ(error_number, DoorError::kNone);
  // The cleared entry is neither revived nor reused. Appending behind it leaves the positions of
  // all earlier entries as they were.
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Joe Smith", 1) + name_entry("Joe Smith", 0));
}

TEST(StoreMessageTest, NameInOtherCaseIsTheSameCallersEntry) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("JOE SMITH")}));
  tmp.write("MESSNAME.DAT", name_entry("JOE SMITH", 0));
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  ASSERT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("JOE SMITH", 0));
  // Another name that only starts the same still gets its own entry.
  error_number = store_message(tmp.dir(), make_message("Joe Smithson"));
  ASSERT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("JOE SMITH", 0) + name_entry("Joe Smithson", 0));
}

TEST(StoreMessageTest, ReadMessageIsRewrittenInPlaceWithItsRecordNumber) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("Bob Day"), make_message("Joe Smith")}));
  tmp.write("MESSNAME.DAT", name_entry("Bob Day", 0) + name_entry("Joe Smith", 0));
  MessageRecord m;
  int32_t position = -1;
  bool found = false;
  // Starting from -1 the search passes Bob's record 0 and stops at record 1, which leaves 1 in the
  // record number of m. That number is what sends the store below to the second record instead of
  // the end of the file.
  DoorError error_number = next_message(tmp.dir(), "Joe Smith", false, m, position, found);
  ASSERT_TRUE(found);

  m.deleted = 1;
  error_number = store_message(tmp.dir(), m);
  ASSERT_EQ(error_number, DoorError::kNone);
  const std::string mess = tmp.read("MESS.DAT");
  ASSERT_EQ(mess.size(), 2 * kMessageRecordSize);
  const std::string second = mess.substr(kMessageRecordSize);
  EXPECT_EQ(second, stored(m));
  EXPECT_EQ(second[kMsgDeletedOffset], 1);
  // The number is now stored for real, low byte first. The length 4 is needed because the literal
  // contains NULs.
  EXPECT_EQ(second.substr(kMsgRecordNoOffset, 4), std::string("\x01\x00\x00\x00", 4));
  // Marking a message as deleted adds no index entry and removes none; clearing the name is a
  // separate call to clear_message_name.
  EXPECT_EQ(tmp.size("MESSNAME.DAT"), static_cast<int64_t>(2 * kNameRecordSize));
}

TEST(StoreMessageTest, AppendOverwritesTornLastRecords) {
  TempDir tmp;
  // The 200 extra bytes are less than one record, so the file counts as holding one whole record
  // and the new one is written at record 1, right over the tail. The four stray bytes in the index
  // are covered the same way.
  tmp.write("MESS.DAT", stored_all({make_message("Bob Day")}) + std::string(200, 'x'));
  tmp.write("MESSNAME.DAT", name_entry("Bob Day", 0) + "torn");
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  ASSERT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("MESS.DAT"), stored_all({make_message("Bob Day"), make_message("Joe Smith")}));
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Bob Day", 0) + name_entry("Joe Smith", 0));
}

TEST(StoreMessageTest, ReadOnlyMessageFileFailsAndIsNotReplaced) {
  TempDir tmp;
  const std::string before = stored_all({make_message("Bob Day")});
  tmp.write("MESS.DAT", before);
  tmp.make_read_only("MESS.DAT");
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  EXPECT_EQ(error_number, DoorError::kMessageFile);
  EXPECT_EQ(tmp.read("MESS.DAT"), before);
  // The message is written before the index, so a failure there must leave no entry for a message
  // that was never stored.
  EXPECT_FALSE(tmp.exists("MESSNAME.DAT"));
}

TEST(StoreMessageTest, ReadOnlyNameFileFailsAfterTheMessageIsStored) {
  TempDir tmp;
  tmp.write("MESSNAME.DAT", name_entry("Bob Day", 0));
  tmp.make_read_only("MESSNAME.DAT");
  DoorError error_number = store_message(tmp.dir(), make_message("Joe Smith"));
  EXPECT_EQ(error_number, DoorError::kMessageNameFile);
  // Here the first step has already succeeded and is not undone: the message stays on disk
  // although the caller gets an error and the recipient has no index entry.
  EXPECT_EQ(tmp.size("MESS.DAT"), static_cast<int64_t>(kMessageRecordSize));
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Bob Day", 0));
}

// ---- next_message -------------------------------------------------------------

// Records 0..4: for Joe, for Bob, for Joe (read), for Joe, for Bob.
void write_mixed_file(const TempDir& tmp) {
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith", "A"), make_message("Bob Day", "B"),
                                    make_message("Joe Smith", "C", 1),
                                    make_message("Joe Smith", "D"), make_message("Bob Day", "E")}));
}

// One caller's walk through the mixed file. In janitor mode the caller's name does not matter and
// every record that is not deleted is returned, whoever it is for.
struct WalkCase {
  const char* label;
  const char* caller;
  bool janitor_mode;
  // Record numbers in the order they must be found. Record 2 carries the deleted mark and so
  // appears in no list, not even the janitor's.
  std::vector<int32_t> records;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the struct as raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.label; }

class NextMessageWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(NextMessageWalkTest, WalksTheWaitingMessagesInFileOrder) {
  TempDir tmp;
  write_mixed_file(tmp);
  const WalkCase& c = GetParam();
  std::vector<int32_t> records;
  // -1 starts the walk before the first record, and each hit moves the position just behind the
  // record found. For Joe Smith: record 0 gives 1, the next call passes records 1 and 2, finds 3
  // and gives 4, and the last call finds nothing and leaves 4.
  int32_t position = -1;
  // The longest walk needs five calls, four hits and the miss that ends it. The limit keeps a
  // position that fails to advance from looping forever.
  for (int calls = 0; calls < 10; ++calls) {
    MessageRecord m;
    bool found = true;
    // A value other than kNone, so the check below passes only if the call really sets the error.
    DoorError error_number = DoorError{99};
    const int32_t before = position;
    error_number = next_message(tmp.dir(), c.caller, c.janitor_mode, m, position, found);
    ASSERT_EQ(error_number, DoorError::kNone);
    if (!found) {
      EXPECT_EQ(position, before);
      break;
    }
    EXPECT_EQ(position, m.record_no + 1);
    EXPECT_EQ(m.deleted, 0);
    records.push_back(m.record_no);
  }
  EXPECT_EQ(records, c.records);
}

INSTANTIATE_TEST_SUITE_P(Callers, NextMessageWalkTest,
                         ::testing::Values(WalkCase{"Recipient", "Joe Smith", false, {0, 3}},
                                           WalkCase{"OtherRecipient", "Bob Day", false, {1, 4}},
                                           WalkCase{"OtherCase", "JOE SMITH", false, {0, 3}},
                                           WalkCase{"NoMail", "Ann Lee", false, {}},
                                           WalkCase{"Janitor", "Ann Lee", true, {0, 1, 3, 4}}),
                         [](const ::testing::TestParamInfo<WalkCase>& p) { return p.param.label; });

TEST(NextMessageTest, ReturnsTheFieldsTrimmed) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith")}));
  MessageRecord m;
  int32_t position = -1;
  bool found = false;
  ASSERT_EQ(next_message(tmp.dir(), "Joe Smith", false, m, position, found), DoorError::kNone);
  ASSERT_TRUE(found);
  EXPECT_EQ(m.recipient, "Joe Smith");
  EXPECT_EQ(m.title, "RED BIKE");
  EXPECT_EQ(m.lines[0], "Is it still for sale?");
  // Lines stored as 60 blanks come back empty, so an empty string is how a reader recognises an
  // unused line.
  for (size_t i = 1; i < kMsgLines; ++i) EXPECT_EQ(m.lines[i], "");
  EXPECT_EQ(m.record_no, 0);
}

TEST(NextMessageTest, MissingMessageFileIsAnError) {
  TempDir tmp;
  MessageRecord m;
  int32_t position = -1;
  // Preset to true to prove that the failing call resets it.
  bool found = true;
  DoorError error_number = next_message(tmp.dir(), "Joe Smith", false, m, position, found);
  EXPECT_EQ(error_number, DoorError::kMessageFile);
  EXPECT_FALSE(found);
}

TEST(NextMessageTest, PositionBeyondTheEndIsAnError) {
  TempDir tmp;
  write_mixed_file(tmp);
  MessageRecord m;
  // Five records make 5 the last valid position: it is where a walk stands after reading record 4,
  // and it gives a plain miss without an error. Only 6 lies beyond the end.
  int32_t position = 6;
  bool found = true;
  DoorError error_number = next_message(tmp.dir(), "Joe Smith", false, m, position, found);
  EXPECT_EQ(error_number, DoorError::kMessageFile);
  EXPECT_FALSE(found);
}

// ---- find_waiting_messages ----------------------------------------------------

// Whether find_waiting_messages finds mail; its error goes to `error`.
bool waiting_for(const TempDir& tmp, const std::string& caller, bool janitor_mode,
                 int32_t& name_position, DoorError& error) {
  bool waiting = false;
  error = find_waiting_messages(tmp.dir(), caller, janitor_mode, name_position, waiting);
  return waiting;
}

// The expected name_position is the entry's place in the index counted from 0, or -1 when no live
// entry matches.
struct WaitingCase {
  const char* label;
  const char* caller;
  bool janitor_mode;
  bool waiting;
  int32_t name_position;
};

void PrintTo(const WaitingCase& c, std::ostream* os) { *os << c.label; }

class FindWaitingTest : public ::testing::TestWithParam<WaitingCase> {};

TEST_P(FindWaitingTest, LooksOnlyAtLiveEntries) {
  TempDir tmp;
  // The answer comes from the index, not from the messages: Bob Day is reported as having mail
  // although the only message stored is for Joe Smith. The message file just has to exist, or the
  // index would be erased.
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith")}));
  // Entries 0 and 1 are cleared, 2 and 3 are live. The janitor therefore gets 2, and Joe Smith
  // gets nothing because his own spelling is cleared and the live one is in capitals.
  tmp.write("MESSNAME.DAT", name_entry("Ann Lee", 1) + name_entry("Joe Smith", 1) +
                                name_entry("JOE SMITH", 0) + name_entry("Bob Day", 0));
  const WaitingCase& c = GetParam();
  int32_t name_position = 99;
  DoorError error_number = DoorError{99};
  EXPECT_EQ(waiting_for(tmp, c.caller, c.janitor_mode, name_position, error_number), c.waiting);
  EXPECT_EQ(name_position, c.name_position);
  EXPECT_EQ(error_number, DoorError::kNone);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, FindWaitingTest,
    ::testing::Values(WaitingCase{"LiveEntry", "Bob Day", false, true, 3},
                      WaitingCase{"OnlyClearedEntries", "Ann Lee", false, false, -1},
                      // The first live entry in any letter case is the caller's.
                      WaitingCase{"CaseDiffers", "Joe Smith", false, true, 2},
                      WaitingCase{"Capitals", "JOE SMITH", false, true, 2},
                      WaitingCase{"LowerCase", "joe smith", false, true, 2},
                      WaitingCase{"JanitorSeesFirstLiveEntry", "Ann Lee", true, true, 2}),
    [](const ::testing::TestParamInfo<WaitingCase>& p) { return p.param.label; });

TEST(FindWaitingMessagesTest, JanitorHasNoMailWhenEveryEntryIsCleared) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith", "A", 1)}));
  tmp.write("MESSNAME.DAT", name_entry("Joe Smith", 1));
  // 0 would be a valid entry, so the -1 expected below has to come from the call.
  int32_t name_position = 0;
  DoorError error_number = DoorError::kNone;
  EXPECT_FALSE(waiting_for(tmp, "Ann Lee", true, name_position, error_number));
  EXPECT_EQ(name_position, -1);
}

TEST(FindWaitingMessagesTest, MissingMessageFileErasesTheIndex) {
  TempDir tmp;
  // An index without a message file points to mail that cannot be read. The call removes it and
  // reports no mail, which is not treated as an error.
  tmp.write("MESSNAME.DAT", name_entry("Joe Smith", 0));
  int32_t name_position = 0;
  DoorError error_number = DoorError{99};
  EXPECT_FALSE(waiting_for(tmp, "Joe Smith", false, name_position, error_number));
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(name_position, -1);
  EXPECT_FALSE(tmp.exists("MESSNAME.DAT"));
}

TEST(FindWaitingMessagesTest, ReadOnlyMessageFileKeepsTheIndex) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith")}));
  // Only a missing message file may cost the index. One that can be read but not written still
  // counts as present, so checking for it must not depend on write access.
  tmp.make_read_only("MESS.DAT");
  tmp.write("MESSNAME.DAT", name_entry("Joe Smith", 0));
  int32_t name_position = -1;
  DoorError error_number = DoorError::kNone;
  EXPECT_TRUE(waiting_for(tmp, "Joe Smith", false, name_position, error_number));
  EXPECT_EQ(name_position, 0);
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Joe Smith", 0));
}

TEST(FindWaitingMessagesTest, MissingIndexMeansNoMail) {
  TempDir tmp;
  tmp.write("MESS.DAT", stored_all({make_message("Joe Smith")}));
  int32_t name_position = 0;
  DoorError error_number = DoorError{99};
  EXPECT_FALSE(waiting_for(tmp, "Joe Smith", false, name_position, error_number));
  EXPECT_EQ(error_number, DoorError::kNone);
  // Looking for mail must not create the index as a side effect; store_message does that with the
  // first message.
  EXPECT_FALSE(tmp.exists("MESSNAME.DAT"));
}

// ---- clear_message_name -------------------------------------------------------

TEST(ClearMessageNameTest, OverwritesTheEntryAtItsPosition) {
  TempDir tmp;
  tmp.write("MESSNAME.DAT", name_entry("Bob Day", 0) + name_entry("Joe Smith", 0));
  // The position counts entries from 0, as find_waiting_messages reports it, so 1 is Joe Smith's.
  // The entry keeps its place and its name and only gains the deleted mark.
  DoorError error_number = clear_message_name(tmp.dir(), "Joe Smith", 1);
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Bob Day", 0) + name_entry("Joe Smith", 1));
}

// A rebuild lists each spelling of a recipient: the caller's every live
// entry goes, nobody else's.
TEST(ClearMessageNameTest, ClearsTheCallersEntriesInEveryLetterCase) {
  TempDir tmp;
  tmp.write("MESSNAME.DAT", name_entry("JOE SMITH", 0) + name_entry("Bob Day", 0) +
                                name_entry("joe smith", 0) + name_entry("Joe Smithson", 0));
  DoorError error_number = clear_message_name(tmp.dir(), "Joe Smith", 0);
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_EQ(tmp.read("MESSNAME.DAT"), name_entry("Joe Smith", 1) + name_entry("Bob Day", 0) +
                                          name_entry("Joe Smith", 1) +
                                          name_entry("Joe Smithson", 0));
}

TEST(ClearMessageNameTest, NegativePositionTouchesNothing) {
  TempDir tmp;
  // -1 is what find_waiting_messages leaves when it finds no entry, so its result can be passed on
  // unchecked. The call succeeds even with no index on disk.
  DoorError error_number = clear_message_name(tmp.dir(), "Joe Smith", -1);
  EXPECT_EQ(error_number, DoorError::kNone);
  EXPECT_FALSE(tmp.exists("MESSNAME.DAT"));
}

TEST(ClearMessageNameTest, MissingIndexIsAnError) {
  TempDir tmp;
  // With a real position the entry has to be there already. Unlike store_message, this call
  // reports the missing file and does not create it.
  DoorError error_number = clear_message_name(tmp.dir(), "Joe Smith", 0);
  EXPECT_EQ(error_number, DoorError::kMessageNameFile);
  EXPECT_FALSE(tmp.exists("MESSNAME.DAT"));
}

}  // namespace
}  // namespace zobek::test
