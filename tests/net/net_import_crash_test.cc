// SPDX-License-Identifier: GPL-2.0-or-later
// An import killed, or cut off by a power cut, anywhere in its writes to
// the ad files: once the next run is through, every far ad is once in its
// file and its row stands on it (a replacement rewrites that record, a
// withdrawal deletes it), and an ad a door appended in between stays the
// door's alone, whatever place the killed run had taken for its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/door_lock.h"
#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

// Two far ads for category 3 and one for category 5, in one chunk.
std::string first_packet() {
  return packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike")),
                    far_ad("2:250/1 2", ad_note("2:250/1 00000002", "Chair", "CATEGORY 5")),
                    far_ad("2:250/1 3", ad_note("2:250/1 00000003", "Lamp"))});
}

// The door appends as it does: at the true end, over a torn tail.
void door_appends(NetBoard& b, const std::string& record) {
  const std::string name = ad_file_name(3);
  std::string file = b.home.door.exists(name) ? b.home.door.read(name) : "";
  file.resize(file.size() / kAdRecordSize * kAdRecordSize);
  b.home.door.write(name, file + record);
}

std::vector<std::string> titles(const std::vector<AdRecord>& ads) {
  std::vector<std::string> out;
  for (const AdRecord& ad : ads) out.push_back(ad.title + (ad.deleted != 0 ? " (deleted)" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

// The run after the crash, then the far board's next messages: each lands
// on the far ad's own record.
void expect_each_once_on_its_place(NetBoard& b, bool door_ad) {
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::vector<std::string> in_3 = {"Bike", "Lamp"};
  if (door_ad) in_3.insert(in_3.begin() + 1, "Door lamp");
  EXPECT_EQ(titles(b.ads(3)), in_3);
  EXPECT_EQ(titles(b.ads(5)), std::vector<std::string>{"Chair"});

  b.drop(
      "00000002.pkt",
      packet_of({far_ad("2:250/1 4",
                        ad_note("2:250/1 00000001", "Bike, red", "CATEGORY 3", NoteKind::kReplace)),
                 far_ad("2:250/1 5", ad_note("2:250/1 00000002", "", "", NoteKind::kWithdraw)),
                 far_ad("2:250/1 6", ad_note("2:250/1 00000003", "", "", NoteKind::kWithdraw))}));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  in_3 = {"Bike, red", "Lamp (deleted)"};
  if (door_ad) in_3.insert(in_3.begin() + 1, "Door lamp");
  EXPECT_EQ(titles(b.ads(3)), in_3);
  EXPECT_EQ(titles(b.ads(5)), std::vector<std::string>{"Chair (deleted)"});
  // No write made is left to be made again.
  std::unique_ptr<NetState> state;
  std::string error;
  ASSERT_EQ(NetState::open(b.home.door.file(kNetStateFile), 0, &state, &error),
            NetState::Open::kOpened)
      << error;
  std::vector<AdWrite> left;
  ASSERT_TRUE(state->writes(&left));
  EXPECT_TRUE(left.empty());
}

TEST(NetImportCrashTest, AKilledImportLeavesEachFarAdOnceOnItsOwnRecord) {
  struct Case {
    const char* at;  // where the run is killed
    bool door_ad;    // a door appends an ad before the next run
  };
  // "rows placed": the rows hold the places the records are to take, none
  // is written yet; "records written": all are written, the writes are
  // still in the database.
  for (const Case& c : {Case{"rows placed", false}, Case{"rows placed", true},
                        Case{"records written", false}, Case{"records written", true}}) {
    SCOPED_TRACE(std::string("killed at ") + c.at + (c.door_ad ? ", then a door's ad" : ""));
    NetBoard b;
    b.drop("00000001.pkt", first_packet());
    const char* at = c.at;
    const NetHooks kill{[at](std::string_view point) {
      if (point == at) end_child_now(9);
    }};
    ASSERT_EQ(wait_child(start_child([&] { return b.net(&kill); })), 9);
    if (std::string(c.at) == "rows placed") {
      EXPECT_TRUE(b.ads(3).empty()) << "killed before the records were written";
    }
    if (c.door_ad) door_appends(b, same_day_ad("Door lamp"));
    expect_each_once_on_its_place(b, c.door_ad);
  }
}

// A withdrawal made, the run killed before it raised the category's
// deletion flag: the next run finds the ad deleted already and raises the
// flag all the same, so the compaction still learns of it.
TEST(NetImportCrashTest, AWithdrawalKilledBeforeItsFlagStillRaisesIt) {
  NetBoard b;
  b.drop("00000001.pkt", first_packet());
  ASSERT_EQ(b.net(), kUtilityDone);
  b.home.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
  b.drop(
      "00000002.pkt",
      packet_of({far_ad("2:250/1 4", ad_note("2:250/1 00000003", "", "", NoteKind::kWithdraw))}));
  const NetHooks kill{[](std::string_view point) {
    if (point == "records written") end_child_now(9);
  }};
  ASSERT_EQ(wait_child(start_child([&] { return b.net(&kill); })), 9);
  ASSERT_EQ(titles(b.ads(3)), (std::vector<std::string>{"Bike", "Lamp (deleted)"}));
  ASSERT_EQ(b.home.door.read("DELTRK.DAT")[2], 0);
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(b.home.door.read("DELTRK.DAT")[2], 1);
}

// Between reading where its files end and appending there, the import
// holds both files as a door holds one to append: no door can take a place
// its rows were given.
TEST(NetImportCrashTest, NoDoorAppendsWhileTheRowsTakeTheirPlaces) {
  NetBoard b;
  b.drop("00000001.pkt", first_packet());
  // Another process, as a door on another node would try, without waiting.
  const auto door_could_append = [&](int category) {
    return wait_child(start_child([&] {
             const std::unique_ptr<DoorLock> lock = DoorLock::open(b.home.door.dir());
             FileHold hold;
             return lock != nullptr && lock->hold_file(ad_file_name(category), &hold) ? 0 : 1;
           })) == 0;
  };
  std::vector<bool> at_placing;
  const NetHooks look{[&](std::string_view point) {
    if (point == "rows placed") at_placing = {door_could_append(3), door_could_append(5)};
  }};
  ASSERT_EQ(b.net(&look), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(at_placing, (std::vector<bool>{false, false}));
  EXPECT_TRUE(door_could_append(3) && door_could_append(5)) << "held no longer than the run";
  EXPECT_EQ(titles(b.ads(3)), (std::vector<std::string>{"Bike", "Lamp"}));
}

// A power cut at each file call of the import (the ends read, the appends
// of both files, the rewrites), then a door's ad appended, then the next
// run.
TEST(NetImportCrashTest, APowerCutAnywhereInTheWritesLeavesEachFarAdOnce) {
  int64_t total = 0;
  {
    NetBoard b;
    b.drop("00000001.pkt", first_packet());
    FaultyFileSystem counting(posix_file_system());
    ASSERT_EQ(b.net_on(DoorDir(b.home.door.path(), &counting)), kUtilityDone);
    total = counting.calls(FsCall::kAny);
  }
  ASSERT_GT(total, 5);
  for (int64_t n = 1; n <= total + 1; ++n) {
    SCOPED_TRACE("power cut at call " + std::to_string(n) + " of " + std::to_string(total));
    NetBoard b;
    b.drop("00000001.pkt", first_packet());
    FaultyFileSystem faulty(posix_file_system());
    faulty.crash_at(b.home.door.path(), n);
    b.net_on(DoorDir(b.home.door.path(), &faulty));
    // SQLite syncs every commit of ZOBEKNET.DB through its own calls, which
    // the faulty file system does not see: what it committed stays.
    std::vector<std::pair<std::string, std::string>> database;
    for (const char* end : {"", "-wal", "-journal"}) {
      const std::string name = std::string(kNetStateFile) + end;
      if (b.home.door.exists(name)) database.emplace_back(name, b.home.door.read(name));
    }
    faulty.lose_unsynced();
    for (const auto& [name, bytes] : database) b.home.door.write(name, bytes);
    door_appends(b, same_day_ad("Door lamp"));
    expect_each_once_on_its_place(b, true);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace zobek::test
