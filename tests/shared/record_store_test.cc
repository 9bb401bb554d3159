// SPDX-License-Identifier: GPL-2.0-or-later
// store_record and append_records on what the disk may hold under the
// file's name. Its
// behaviour when a call fails is tested through the door's stores
// (tests/ads/store_faults_test.cc).
#include "shared/record_store.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/faulty_file_system.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// Four bytes a record, so whole files can be written and compared as short strings.
constexpr size_t kSize = 4;
const uint8_t kRecord[kSize] = {'N', 'E', 'W', '!'};

TEST(StoreRecord, AppendsAtTheTrueEndOverATornTailAndRewritesInPlace) {
  TempDir tmp;
  tmp.write("R.DAT", "AAAABBBBcc");
  // -1 asks for an append. Ten bytes hold two whole records, so the new one goes to offset 8 and
  // covers "cc".
  ASSERT_TRUE(store_record(tmp.dir(), "R.DAT", kSize, -1, kRecord));
  EXPECT_EQ(tmp.read("R.DAT"), "AAAABBBBNEW!");
  ASSERT_TRUE(store_record(tmp.dir(), "r.dat", kSize, 0, kRecord));
  EXPECT_EQ(tmp.read("R.DAT"), "NEW!BBBBNEW!");
  // The record count itself appends; beyond it nothing is written.
  ASSERT_TRUE(store_record(tmp.dir(), "R.DAT", kSize, 3, kRecord));
  // Four records stand after the append above, so 4 would be the last position allowed.
  EXPECT_FALSE(store_record(tmp.dir(), "R.DAT", kSize, 5, kRecord));
  EXPECT_EQ(tmp.read("R.DAT"), "NEW!BBBBNEW!NEW!");
}

// Creating is for a missing name only. If a failed open also led to creating, a read-only file
// could lose its records, so both the file and the folder must be found as they were.
TEST(StoreRecord, NothingThatCannotBeOpenedIsCreatedAfresh) {
  TempDir tmp;
  tmp.write("R.DAT", "AAAA");
  tmp.make_read_only("R.DAT");
  EXPECT_FALSE(store_record(tmp.dir(), "R.DAT", kSize, -1, kRecord));
  EXPECT_EQ(tmp.read("R.DAT"), "AAAA");

  tmp.make_folder("F.DAT");
  EXPECT_FALSE(store_record(tmp.dir(), "F.DAT", kSize, -1, kRecord));
  EXPECT_TRUE(tmp.is_folder("F.DAT"));
}

// A missing file counts as one with no records, so only record 0 can be stored. The refusal of
// record 2 must not leave an empty file behind.
TEST(StoreRecord, AMissingFileIsCreatedButOnlyForItsFirstRecord) {
  TempDir tmp;
  EXPECT_FALSE(store_record(tmp.dir(), "R.DAT", kSize, 2, kRecord));
  EXPECT_FALSE(tmp.exists("R.DAT"));
  ASSERT_TRUE(store_record(tmp.dir(), "R.DAT", kSize, 0, kRecord));
  EXPECT_EQ(tmp.read("R.DAT"), "NEW!");
}

// Once the record has been synced, a failing close no longer changes the answer. Reporting failure
// could make a caller store the same record twice.
TEST(StoreRecord, RecordsSyncedAreStoredEvenWhenTheCloseFails) {
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "append_records" : "store_record");
    TempDir tmp;
    tmp.write("R.DAT", "AAAA");
    FaultyFileSystem fs(posix_file_system());
    fs.fail_call(FsCall::kClose, 1);
    const DoorDir dir(tmp.path(), &fs);
    int64_t first = -1;
    EXPECT_TRUE(batch ? append_records(dir, "R.DAT", kSize, kRecord, 1, &first)
                      : store_record(dir, "R.DAT", kSize, -1, kRecord));
    // Shows that the close was really reached and failed, so the success above was not given
    // without it.
    EXPECT_TRUE(fs.failed());
    EXPECT_EQ(tmp.read("R.DAT"), "AAAANEW!");
    // One record was there before, so the batch starts at record 1.
    if (batch) EXPECT_EQ(first, 1);
  }
}

}  // namespace
}  // namespace zobek::test
