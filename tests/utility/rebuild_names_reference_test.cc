// SPDX-License-Identifier: GPL-2.0-or-later
// The names rebuild against a slow reference: the batch-and-merge scheme the
// names file was first built with (a table of 400 names without repeats,
// merged into the temp file by reading it back in sorted blocks of 100),
// run in memory over a few thousand random messages with repeats, letter
// case variants and names that differ only in trailing blanks. Both must
// give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/appending_file_system.h"
#include "tests/utility/utility_fixture.h"
#include "utility/common/utility_error.h"
#include "utility/compact/name_set.h"
#include "utility/compact/rebuild_names.h"

namespace zobek::test {
namespace {

// A MESSNAME.DAT entry made from a recipient field as stored (41 bytes).
std::string entry_of_field(const std::string& field) {
  std::string entry = field;
  entry[0] = static_cast<char>(std::min<uint8_t>(static_cast<uint8_t>(entry[0]), kNameWidth));
  return entry + std::string(1, '\0');
}

std::string key_of(const std::string& entry) {
  return entry.substr(1, static_cast<uint8_t>(entry[0]));
}

void reference_merge(std::vector<std::string>& temp, std::vector<std::string>& table) {
  for (size_t next = 0; next < temp.size() && !table.empty();) {
    std::set<std::string> block;
    for (; block.size() < 100 && next < temp.size(); ++next) block.insert(key_of(temp[next]));
    std::erase_if(table, [&](const std::string& e) { return block.count(key_of(e)) != 0; });
  }
  temp.insert(temp.end(), table.begin(), table.end());
  table.clear();
}

std::string reference_names(const std::vector<std::string>& fields) {
  std::vector<std::string> temp, table;
  for (const std::string& field : fields) {
    const std::string entry = entry_of_field(field);
    const bool held = std::any_of(table.begin(), table.end(),
                                  [&](const std::string& e) { return key_of(e) == key_of(entry); });
    if (!held) table.push_back(entry);
    if (table.size() == 400) reference_merge(temp, table);
  }
  if (!table.empty()) reference_merge(temp, table);
  std::string bytes;
  for (const std::string& e : temp) bytes += e;
  return bytes;
}

// A recipient field: the name padded to 40 as the door stores it, or with a
// length byte of its own and stale bytes behind (a damaged or foreign
// record), sometimes one above 40.
std::string field_of(const std::string& name, int form) {
  std::string padded = name;
  padded.resize(kNameWidth, form == 0 ? ' ' : '~');
  uint8_t length = kNameWidth;
  if (form == 1) length = static_cast<uint8_t>(name.size());
  if (form == 2) length = static_cast<uint8_t>(name.size() + 1);  // one stale byte counts
  if (form == 3) length = 200;
  return std::string(1, static_cast<char>(length)) + padded;
}

class RebuildNamesReferenceTest : public PassTest {};

TEST_F(RebuildNamesReferenceTest, RandomMessagesGiveTheReferencesBytes) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::vector<std::string> fields;
    std::string mess;
    for (int i = 0; i < 3000; ++i) {
      std::string name = "CALLER " + std::to_string(random() % 900);
      if (random() % 4 == 0) name[1] = 'a';  // a case variant
      if (random() % 8 == 0) name += " ";    // a trailing blank counts
      const std::string field = field_of(name, static_cast<int>(random() % 4));
      std::string message = message_bytes("X", "20261220", random() % 3 == 0);
      message.replace(kMsgRecipientOffset, kNameWidth + 1, field);
      fields.push_back(field);
      mess += message;
    }
    dir.write("MESS.DAT", mess);
    ASSERT_EQ(rebuild_names(context, flags), UtilityError::kNone);
    const std::string want = reference_names(fields);
    EXPECT_GT(want.size(), 900 * 42u) << "the sample holds more names than one batch";
    EXPECT_EQ(dir.read("MESSNAME.DAT"), want) << "seed " << seed;
  }
}

TEST_F(RebuildNamesReferenceTest, AMessageStoredWhileTheFileIsReadGetsItsNameListed) {
  // 1200 messages are read in three runs of 512 (the third short); the
  // fourth read finds the end, or the message stored just before it.
  for (int at : {1, 2, 4}) {
    std::string mess;
    std::vector<std::string> fields;
    for (int i = 0; i < 1200; ++i) {
      mess += message_bytes("R" + std::to_string(i % 120), "20261220");
      fields.push_back(mess.substr(mess.size() - kMessageRecordSize, kNameWidth + 1));
    }
    dir.write("MESS.DAT", mess);
    const std::string late = message_bytes("LATE", "20261220");
    fields.push_back(late.substr(0, kNameWidth + 1));
    AppendingFileSystem fs(dir.file("MESS.DAT"), at, late);
    const DoorDir watched(dir.path(), &fs);
    PassContext on_watched{watched, console, context.free_at_start, context.today, {}};
    ASSERT_EQ(rebuild_names(on_watched, flags), UtilityError::kNone);
    EXPECT_EQ(dir.read("MESSNAME.DAT"), reference_names(fields)) << "stored before read " << at;
  }
}

TEST(NameSet, EachNameOnceHoweverManyAndHoweverClose) {
  NameSet set;
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("N" + std::to_string(i));
  names.push_back("");
  names.push_back("N1 ");
  names.push_back("n1");
  names.push_back(std::string(40, 'Z'));
  for (const std::string& n : names) EXPECT_TRUE(set.insert(n)) << n;
  for (const std::string& n : names) EXPECT_FALSE(set.insert(n)) << n;
  // Beyond 40 bytes a name counts by its first 40.
  EXPECT_FALSE(set.insert(std::string(41, 'Z')));
  EXPECT_EQ(set.size(), names.size());
}

// Many growths of the table, each filled again from the stored names: none
// is lost or doubled on the way, padded or not.
TEST(NameSet, GrowingManyTimesKeepsEveryName) {
  NameSet set;
  auto name = [](int i) {
    std::string n = "CALLER " + std::to_string(i);
    if (i % 3 == 0) n.resize(NameSet::kWidth, ' ');
    return n;
  };
  constexpr int kNames = 200000;
  for (int i = 0; i < kNames; ++i) ASSERT_TRUE(set.insert(name(i))) << i;
  for (int i = 0; i < kNames; ++i) ASSERT_FALSE(set.insert(name(i))) << i;
  // The padded and the bare form of one name are two names.
  for (int i = 0; i < kNames; i += 3) ASSERT_TRUE(set.insert("CALLER " + std::to_string(i))) << i;
  EXPECT_EQ(set.size(), static_cast<size_t>(kNames + (kNames + 2) / 3));
}

// Runs of recipient fields against a plain set: each run's fresh flags,
// with repeats inside a run and across runs, padded names and bare ones,
// while the table grows between the runs many times.
TEST(NameSet, RunsOfFieldsTellEachFirstOccurrence) {
  NameSet set;
  std::set<std::string> seen;
  std::mt19937 random(7);
  constexpr size_t kRun = 512;
  std::vector<uint8_t> fields(kRun * (kNameWidth + 1));
  std::vector<NameSet::Key> keys(kRun);
  bool fresh[kRun];
  for (int run = 0; run < 400; ++run) {
    std::vector<std::string> names;
    for (size_t i = 0; i < kRun; ++i) {
      // Ever more names, a third of each run repeats of this run's.
      std::string name = i % 3 == 2 && i > 0
                             ? names[random() % i]
                             : "CALLER " + std::to_string(random() % (run * 700 + 50));
      names.push_back(name);
      const std::string field = field_of(name, static_cast<int>(random() % 4));
      std::memcpy(fields.data() + i * field.size(), field.data(), field.size());
      keys[i] = NameSet::key_of_field(fields.data() + i * field.size());
    }
    const size_t added = set.insert_run(keys.data(), kRun, fresh);
    size_t expected_added = 0;
    for (size_t i = 0; i < kRun; ++i) {
      const std::string key = key_of(entry_of_field(std::string(
          reinterpret_cast<const char*>(fields.data() + i * (kNameWidth + 1)), kNameWidth + 1)));
      const bool first = seen.insert(key).second;
      expected_added += first;
      ASSERT_EQ(fresh[i], first) << "run " << run << ", field " << i << ": " << names[i];
    }
    ASSERT_EQ(added, expected_added) << "run " << run;
  }
  EXPECT_EQ(set.size(), seen.size());
}

// A set told how many names may come starts larger (up to its cap) and
// grows on from there when more come than it was told: none lost or doubled.
TEST(NameSet, ToldHowManyMayComeItStillHoldsEachNameOnce) {
  for (const size_t expected : {size_t{0}, size_t{700}, size_t{60000}, size_t{1} << 40}) {
    SCOPED_TRACE(expected);
    NameSet set;
    set.expect(expected);
    constexpr int kNames = 120000;
    for (int i = 0; i < kNames; ++i) ASSERT_TRUE(set.insert("CALLER " + std::to_string(i))) << i;
    for (int i = 0; i < kNames; ++i) ASSERT_FALSE(set.insert("CALLER " + std::to_string(i))) << i;
    EXPECT_EQ(set.size(), static_cast<size_t>(kNames));
  }
}

}  // namespace
}  // namespace zobek::test
