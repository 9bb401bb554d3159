// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/session_record.h"

#include <gtest/gtest.h>

#include "tests/harness/kit_fixture.h"

namespace zobek {
namespace {

using test::PcboardSys;

TEST(SessionRecord, FieldsAtTheirOffsets) {
  PcboardSys sys;
  sys.display = " 0";
  sys.page_bell = "-1";
  sys.caller_alarm = " 0";
  sys.user_record_no = 0x1234;
  sys.minutes = 75;
  sys.event_time = "23:30";
  sys.event_flag = 'X';
  SessionRecord r;
  ASSERT_TRUE(r.parse(sys.bytes()));
  EXPECT_EQ(r.display(), " 0");
  EXPECT_EQ(r.page_bell(), "-1");
  EXPECT_EQ(r.caller_alarm(), " 0");
  EXPECT_TRUE(r.graphics());
  EXPECT_EQ(r.user_record_no(), 0x1234);
  EXPECT_EQ(r.full_name(), "JOHN DOE");
  EXPECT_EQ(r.minutes_remaining(), 75);
  EXPECT_EQ(r.node(), 1);
  EXPECT_EQ(r.event_time(), "23:30");
  EXPECT_TRUE(r.event_active());
}

TEST(SessionRecord, MinutesAreClampedIntoADay) {
  // The expected values treat the stored 16 bits as signed: 0xFFFF is -1 and 0x8000 is -32768, so
  // both rise to 1, while 30000 falls to 1440.
  struct Case {
    int stored;
    int minutes;
  } cases[] = {{0, 1}, {1, 1}, {1440, 1440}, {1441, 1440}, {30000, 1440}, {0xFFFF, 1}, {0x8000, 1}};
  for (const Case& c : cases) {
    PcboardSys sys;
    sys.minutes = c.stored;
    SessionRecord r;
    ASSERT_TRUE(r.parse(sys.bytes()));
    EXPECT_EQ(r.minutes_remaining(), c.minutes) << c.stored;
  }
}

TEST(SessionRecord, NameEndsAtBlanksOrNul) {
  std::string bytes = PcboardSys{}.bytes();
  // The explicit length 25 keeps the NULs inside the literal and replaces exactly as many bytes as
  // it removes, so later offsets stay put.
  bytes.replace(84, 25, std::string("  ANN LEE\0\0\0GARBAGE\0\0\0\0\0\0", 25));
  SessionRecord r;
  ASSERT_TRUE(r.parse(bytes));
  EXPECT_EQ(r.full_name(), "ANN LEE");
}

TEST(SessionRecord, TooShortForTheFieldsTheKitNeeds) {
  std::string bytes = PcboardSys{}.bytes();
  SessionRecord r;
  EXPECT_FALSE(r.parse(bytes.substr(0, 117)));
  EXPECT_TRUE(r.parse(bytes.substr(0, 118)));
  EXPECT_FALSE(r.parse(""));
}

TEST(SessionRecord, EventFlag) {
  for (char flag : {'X', '1'}) {
    PcboardSys sys;
    sys.event_flag = flag;
    SessionRecord r;
    r.parse(sys.bytes());
    EXPECT_TRUE(r.event_active()) << flag;
  }
  for (char flag : {' ', 'N', '0', '\0'}) {
    PcboardSys sys;
    sys.event_flag = flag;
    SessionRecord r;
    r.parse(sys.bytes());
    // Printed as a number, because a blank or a NUL would not show in the failure text.
    EXPECT_FALSE(r.event_active()) << static_cast<int>(flag);
  }
}

TEST(SessionRecord, LanguageOnlyInLongRecordsAndOnlyPlain) {
  // A language needs a dot and at least one plain character behind it; padding is cut, so ".DE "
  // gives ".DE". The 128-byte record yields none even though one was set.
  struct Case {
    size_t size;
    std::string stored;
    std::string language;
  } cases[] = {
      {144, ".FRE", ".FRE"}, {144, ".DE ", ".DE"}, {144, std::string(".D\0\0", 4), ".D"},
      {144, "    ", ""},     {144, "FRE ", ""},    {144, "./..", ""},
      {144, ". /x", ""},     {144, ".   ", ""},    {128, ".FRE", ""},
  };
  for (const Case& c : cases) {
    PcboardSys sys;
    sys.size = c.size;
    sys.language = c.stored;
    SessionRecord r;
    ASSERT_TRUE(r.parse(sys.bytes()));
    EXPECT_EQ(r.language(), c.language) << c.stored;
  }
}

TEST(SessionRecord, SettersChangeOnlyTheirField) {
  std::string bytes = PcboardSys{}.bytes();
  // Each blank takes its own offset as value, so a setter that writes blanks outside its field
  // shows up in the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == ' ') bytes[i] = static_cast<char>(i);
  }
  SessionRecord r;
  ASSERT_TRUE(r.parse(bytes));
  r.set_page_bell(" 0");
  r.set_caller_alarm(" 0");
  r.set_graphics(false);
  std::string expected = bytes;
  expected.replace(4, 2, " 0");
  expected.replace(6, 2, " 0");
  expected[11] = 'N';
  EXPECT_EQ(r.bytes(), expected);
}

TEST(SessionRecord, LocalRecordHasEverythingOn) {
  SessionRecord r;
  EXPECT_EQ(r.display(), "-1");
  EXPECT_EQ(r.page_bell(), "-1");
  EXPECT_EQ(r.caller_alarm(), "-1");
  EXPECT_FALSE(r.graphics());
  EXPECT_EQ(r.full_name(), "");
}

}  // namespace
}  // namespace zobek
