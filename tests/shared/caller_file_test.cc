// SPDX-License-Identifier: GPL-2.0-or-later
// CALLERS.DAT: its records at their byte offsets, one record per caller
// whatever the letter case of his name, changes read again and stored in
// place under the file's lock by eight nodes at once, and every store
// through a power cut at each of its steps.
#include "shared/caller_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/crash_points.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/node_children.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

SavedSearch search(int16_t category, const std::string& keyword, const std::string& since = "") {
  return saved_search(category, keyword, since);
}

bool add_search(const DoorDir& dir, const std::string& name, const SavedSearch& s) {
  return update_caller(dir, name, [&](CallerRecord& caller) {
    caller.searches.push_back(s);
    return true;
  });
}

TEST(CallerFileTest, TheRecordStandsAtItsOffsets) {
  CallerRecord caller;
  caller.name = "Ann Lee";
  caller.last_visit = "20261221";
  caller.searches = {search(0, "BIKE"), search(7, "oak table", "20260101")};
  const CallerBytes b = encode_caller(caller);
  EXPECT_EQ(b[0], 40);  // the name padded to its width
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 8), "Ann Lee");
  EXPECT_EQ(b[8], ' ');
  EXPECT_EQ(b[41], 8);
  EXPECT_EQ(std::string(b.begin() + 42, b.begin() + 50), "20261221");
  const size_t second = kSavedSearchesOffset + kSavedSearchSize;
  EXPECT_EQ(b[second], 1);
  EXPECT_EQ(b[second + 1], 7);
  EXPECT_EQ(std::string(b.begin() + second + 3, b.begin() + second + 11), "20260101");
  EXPECT_EQ(std::string(b.begin() + second + 12, b.begin() + second + 21), "oak table");
  EXPECT_EQ(b[kSavedSearchesOffset + 2 * kSavedSearchSize], 0) << "a free place";
  EXPECT_EQ(b.size(), 171u);
  EXPECT_EQ(b[170], 0) << "no mark: the compaction keeps the record";

  const CallerRecord back = decode_caller(b.data());
  EXPECT_EQ(back.name, "Ann Lee");
  EXPECT_EQ(back.last_visit, "20261221");
  EXPECT_EQ(back.searches, caller.searches);
}

TEST(CallerFileTest, ADamagedCategoryReadsAsAllAndFreePlacesAreSkipped) {
  CallerRecord caller;
  caller.searches = {search(3, "A"), search(4, "B")};
  CallerBytes b = encode_caller(caller);
  b[kSavedSearchesOffset + 1] = 99;
  b[kSavedSearchesOffset + kSavedSearchSize] = 0;
  const CallerRecord back = decode_caller(b.data());
  ASSERT_EQ(back.searches.size(), 1u);
  EXPECT_EQ(back.searches[0], search(0, "A"));
}

TEST(CallerFileTest, OneRecordPerCallerWhateverTheLetterCase) {
  TempDir door;
  const DoorDir dir = door.dir();
  CallerRecord none;
  ASSERT_TRUE(read_caller(dir, "JOHN DOE", &none));
  EXPECT_TRUE(none.searches.empty());
  EXPECT_FALSE(door.exists(kCallerFile)) << "a look creates nothing";

  ASSERT_TRUE(add_search(dir, "John Doe", search(0, "BIKE")));
  ASSERT_TRUE(add_search(dir, "ANN LEE", search(1, "")));
  ASSERT_TRUE(add_search(dir, "JOHN DOE", search(2, "CAR")));
  EXPECT_EQ(door.read(kCallerFile).size(), 2 * kCallerRecordSize);

  CallerRecord john;
  ASSERT_TRUE(read_caller(dir, "john doe", &john));
  EXPECT_EQ(john.name, "John Doe") << "the name as first stored";
  EXPECT_EQ(john.searches, (std::vector<SavedSearch>{search(0, "BIKE"), search(2, "CAR")}));

  // A change that stores nothing leaves the file as it was.
  const std::string before = door.read(kCallerFile);
  ASSERT_TRUE(update_caller(dir, "JOHN DOE", [](CallerRecord&) { return false; }));
  EXPECT_EQ(door.read(kCallerFile), before);
}

TEST(CallerFileTest, AFileThatCannotBeReadFailsWithItsReason) {
  TempDir door;
  door.write(kCallerFile, std::string(kCallerRecordSize, '\0'));
  door.make_read_only(kCallerFile);
  FileFailure failure;
  CallerRecord caller;
  EXPECT_FALSE(read_caller(door.dir(), "JOHN DOE", &caller, &failure));
  EXPECT_EQ(failure.text(), door.file(kCallerFile) + ": open: read-only (no write permission)");
  EXPECT_FALSE(add_search(door.dir(), "JOHN DOE", search(0, "X")));
}

// ---- Eight nodes at once ------------------------------------------------

constexpr int kNodes = 8;
constexpr int kChangesPerNode = 30;
const std::vector<std::string> kCallers = {"ANN LEE", "bob ray", "Carol King"};

// Every change adds one to a count kept in the keyword of the caller's first
// search, reached through a letter case of the node's own: a change lost
// between two nodes leaves the count short, a second record for a caller
// splits it.
int change_records(const DoorDir& dir, int node) {
  for (int n = 0; n < kChangesPerNode; ++n) {
    std::string name = kCallers[static_cast<size_t>((node + n) % kCallers.size())];
    if (node % 2 == 1) {
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool ok = update_caller(dir, name, [&](CallerRecord& caller) {
      if (caller.searches.empty()) caller.searches.emplace_back();
      std::string& count = caller.searches[0].keyword;
      count = std::to_string(count.empty() ? 1 : std::stoi(count) + 1);
      return true;
    });
    if (!ok) return 2;
  }
  return 0;
}

TEST(CallerFileNodesTest, EightNodesChangingAtOnceLoseNothingAndGiveEachCallerOneRecord) {
  TempDir shared;
  EXPECT_EQ(run_nodes_at_once(shared, kNodes, change_records), std::vector<int>(kNodes, 0));

  EXPECT_EQ(shared.read(kCallerFile).size(), kCallers.size() * kCallerRecordSize);
  for (const std::string& name : kCallers) {
    CallerRecord caller;
    ASSERT_TRUE(read_caller(shared.dir(), name, &caller));
    ASSERT_EQ(caller.searches.size(), 1u) << name;
    EXPECT_EQ(caller.searches[0].keyword,
              std::to_string(kNodes * kChangesPerNode / static_cast<int>(kCallers.size())))
        << name;
  }
}

// ---- Power cuts -----------------------------------------------------------

TEST(CallerFileCrashTest, EveryStoreIsOldOrNewAndWhatWasToldStoredIsThere) {
  const std::string ann = caller_entry("ANN LEE", "20261201");
  const struct {
    const char* name;
    std::string before;  // CALLERS.DAT at the start; "" for none
    std::string who;
  } cases[] = {
      {"the first record", "", "JOHN DOE"},
      {"a caller appended", ann, "JOHN DOE"},
      {"a record rewritten in place", ann, "ann lee"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto setup = [&](const TempDir& d) {
      if (!c.before.empty()) d.write(kCallerFile, c.before);
    };
    const auto store = [&](const DoorDir& dir) {
      return update_caller(dir, c.who, [](CallerRecord& caller) {
        caller.last_visit = "20261221";
        caller.searches.push_back(search(5, "BIKE"));
        return true;
      });
    };
    Files before, done;
    {
      TempDir dir;
      setup(dir);
      before = files_of(dir, {});
      ASSERT_TRUE(store(dir.dir()));
      done = files_of(dir, {});
    }
    ASSERT_NE(before, done);
    crash_at_every_call(setup, store, [&](const TempDir& dir, const CrashPoint& point) {
      expect_old_or_new(files_of(dir, {}), before, done, point.succeeded, point);
    });
  }
}

}  // namespace
}  // namespace zobek::test
