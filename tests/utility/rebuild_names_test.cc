// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/rebuild_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/screen_assert.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/utility_error.h"

namespace zobek::test {
namespace {

class RebuildNamesTest : public PassTest {
 protected:
  UtilityError run() { return rebuild_names(context, flags); }

  // Messages go into the file in the order given, which matters because the rebuilt list follows
  // first occurrences.
  void write_messages(const std::vector<std::string>& recipients) {
    std::string bytes;
    for (const std::string& r : recipients) bytes += message_bytes(r, "20261220");
    dir.write("MESS.DAT", bytes);
  }

  std::string names_file(const std::vector<std::string>& names) const {
    std::string bytes;
    for (const std::string& n : names) bytes += name_entry(n);
    return bytes;
  }
};

// With no MESS.DAT the flag stays raised and there is no pause; an empty MESS.DAT also removes the
// names file but clears the flag.
TEST_F(RebuildNamesTest, WithoutMessDatTheNamesFileGoes) {
  dir.write("MESSNAME.DAT", name_entry("BOB"));
  flags[kMessNameFlag] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_FALSE(dir.exists("MESSNAME.DAT"));
  EXPECT_EQ(flags[kMessNameFlag], 1);
  EXPECT_EQ(platform.clock.slept_ms, 0);
}

TEST_F(RebuildNamesTest, OneLiveEntryPerRecipientInOrderOfFirstOccurrence) {
  write_messages({"BOB", "ANN", "BOB"});
  // Old entries are not carried over: ANN's cleared entry comes back live because there is mail
  // for ANN, and ZED, without mail, goes.
  dir.write("MESSNAME.DAT", name_entry("ANN", 1) + name_entry("ZED"));
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file({"BOB", "ANN"}));
  EXPECT_EQ(flags[kMessNameFlag], 0);
  EXPECT_FALSE(dir.exists("NAMEPURG.TMP"));
  EXPECT_EQ(platform.clock.slept_ms, 2000);
}

TEST_F(RebuildNamesTest, AReadOnlyMessDatIsStillReadForItsNames) {
  write_messages({"BOB"});
  dir.make_read_only("MESS.DAT");
  dir.write("MESSNAME.DAT", name_entry("ZED"));
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file({"BOB"}));
}

TEST_F(RebuildNamesTest, ReadMessagesStillCount) {
  // The rebuild does not filter out read messages, so they must be gone from MESS.DAT beforehand
  // if their recipients are not to be listed.
  dir.write("MESS.DAT", message_bytes("BOB", "20261220", true));
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file({"BOB"}));
}

TEST_F(RebuildNamesTest, RecipientsDifferingInCaseAreTwoNames) {
  write_messages({"Bob Smith", "BOB SMITH", "Bob Smith"});
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file({"Bob Smith", "BOB SMITH"}));
}

TEST_F(RebuildNamesTest, FourHundredAndOneRecipientsAreMergedInTwoBatches) {
  std::vector<std::string> recipients, expected;
  for (int i = 0; i < 401; ++i) {
    // Not in sorted order, so the blocks read back have work to do.
    const std::string name = "CALLER " + std::to_string((i * 7919) % 401);
    // 401 is prime and does not divide 7919, so the numbers 0 to 400 each come up once, starting
    // 0, 300, 199.
    recipients.push_back(name);
    expected.push_back(name);
  }
  // Repeats after the first 400, from different blocks of the temp file.
  recipients.insert(recipients.begin() + 400, {recipients[0], recipients[250], recipients[399]});
  // After the insertion index 401 holds the repeat of recipients[250], so 405 messages carry 401
  // names.
  recipients.push_back(recipients[401]);  // and again within the second batch
  write_messages(recipients);
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file(expected));
}

TEST_F(RebuildNamesTest, ManyBatchesStayFreeOfRepeats) {
  // 1000 names arriving twice over, in a different order the second time.
  std::vector<std::string> recipients, expected;
  for (int i = 0; i < 1000; ++i) {
    recipients.push_back("N" + std::to_string(i));
    expected.push_back("N" + std::to_string(i));
  }
  // The last name comes first here, so most repeats lie far from their first occurrence; 2000
  // messages must still give 1000 names.
  for (int i = 999; i >= 0; --i) recipients.push_back("N" + std::to_string(i));
  write_messages(recipients);
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file(expected));
}

TEST_F(RebuildNamesTest, AnEmptyMessDatErasesTheNamesFile) {
  dir.write("MESS.DAT", "");
  dir.write("MESSNAME.DAT", name_entry("BOB"));
  flags[kMessNameFlag] = 1;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_FALSE(dir.exists("MESSNAME.DAT"));
  EXPECT_FALSE(dir.exists("NAMEPURG.TMP"));
  EXPECT_EQ(flags[kMessNameFlag], 0);
}

TEST_F(RebuildNamesTest, ALeftOverTempFileIsErasedNotMerged) {
  dir.write("NAMEPURG.TMP", name_entry("OLD NAME") + name_entry("ANN"));
  write_messages({"ANN", "BOB"});
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), names_file({"ANN", "BOB"}));
  EXPECT_FALSE(dir.exists("NAMEPURG.TMP"));
}

TEST_F(RebuildNamesTest, TooLittleSpaceLeavesTheNamesFileAndItsFlag) {
  write_messages({"ANN", "BOB"});
  const std::string old = name_entry("ZED", 1);
  dir.write("MESSNAME.DAT", old);
  flags[kMessNameFlag] = 1;
  // Two messages at 42 bytes a name plus 1024 make 1108 bytes, and more than that must be free, so
  // this is one byte short.
  context.free_at_start = 2 * 42 + 1024;
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), old);
  EXPECT_EQ(flags[kMessNameFlag], 1);
  EXPECT_EQ(platform.clock.slept_ms, 5000);
  EXPECT_SCREEN(console.screen(), 15, 16, "ERROR! Not Enough Disk Space to Process MESSNAME.DAT",
                "@X0C");
}

TEST_F(RebuildNamesTest, TheTitleAndBarShowWhileReading) {
  write_messages({"ANN", "BOB", "ANN", "CAROL"});
  EXPECT_EQ(run(), UtilityError::kNone);
  EXPECT_SCREEN(console.screen(), 31, 16, "Updating Names File", "@X09");
  EXPECT_SCREEN(console.screen(), 15, 17, std::string(51, '.'), "@X0C");
}

TEST_F(RebuildNamesTest, AFailedReplaceIsErrorSixAndKeepsTheOldNamesFile) {
  write_messages({"ANN"});
  const std::string old = name_entry("ZED");
  dir.write("MESSNAME.DAT", old);
  // The list can still be built in the temp file; only putting it in place of this file is
  // refused.
  dir.make_read_only("MESSNAME.DAT");
  EXPECT_EQ(run(), UtilityError::kMessNameFile);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), old);
  // The complete new list waits in the temp file.
  EXPECT_EQ(dir.read("NAMEPURG.TMP"), names_file({"ANN"}));
}

TEST_F(RebuildNamesTest, ATempFileThatCannotBeErasedIsErrorSix) {
  write_messages({"ANN"});
  const std::string old = name_entry("ZED");
  dir.write("MESSNAME.DAT", old);
  dir.write("NAMEPURG.TMP", name_entry("OLD"));
  // The old temp file must be gone before a new list is begun, so the rebuild stops before it
  // touches MESSNAME.DAT.
  dir.make_read_only("NAMEPURG.TMP");
  EXPECT_EQ(run(), UtilityError::kMessNameFile);
  EXPECT_EQ(dir.read("MESSNAME.DAT"), old);
}

TEST(NameOrder, BytesCountCaseAndTrailingBlanksAndAPrefixIsSmaller) {
  auto entry = [](const std::string& name) {
    // Byte 0 holds the length and the name follows; the loop checks no bounds, so a name must fit
    // the field.
    NameBytes e{};
    e[0] = static_cast<uint8_t>(name.size());
    for (size_t i = 0; i < name.size(); ++i) e[1 + i] = static_cast<uint8_t>(name[i]);
    return e;
  };
  EXPECT_LT(name_of_entry(entry("BOB")), name_of_entry(entry("BOB ")));
  EXPECT_LT(name_of_entry(entry("BOB")), name_of_entry(entry("Bob")));
  // As a signed char 0x80 would be -128 and sort before Z, which is 0x5A.
  EXPECT_LT(name_of_entry(entry("Z")), name_of_entry(entry("\x80")));  // unsigned bytes
  NameBytes long_length = entry("ANN");
  long_length[0] = 200;  // a damaged length byte stays inside the field
  EXPECT_EQ(name_of_entry(long_length).size(), kNameWidth);
}

}  // namespace
}  // namespace zobek::test
