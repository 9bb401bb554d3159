// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/harness/faulty_file_system.h"
#include "tests/harness/temp_dir.h"

namespace zobek {
namespace {

using test::FaultyFileSystem;
using test::FsCall;
using test::TempDir;

// The same 470 bytes that encode_ad produces for an ad.
constexpr size_t kSize = 470;
using Record = std::array<uint8_t, kSize>;

// All bytes of a record are alike, so its first byte is enough to tell which record it is.
Record filled(uint8_t b) {
  Record r;
  r.fill(b);
  return r;
}

std::string as_text(const Record& r) { return std::string(r.begin(), r.end()); }

TEST(RecordFile, CreateAppendReadAndRewriteInPlace) {
  TempDir t;
  const DoorDir dir = t.dir();
  RecordFile f;
  ASSERT_TRUE(f.create(dir, "AD01.dat", kSize));
  EXPECT_EQ(f.count(), 0);
  ASSERT_TRUE(f.append(filled('a').data()));
  ASSERT_TRUE(f.append(filled('b').data()));
  ASSERT_TRUE(f.write(0, filled('c').data()));
  ASSERT_TRUE(f.write(2, filled('d').data()));   // at the count: an append
  // The count is 3 by now, so record 4 would leave record 3 undefined.
  EXPECT_FALSE(f.write(4, filled('e').data()));  // never leaves a hole
  EXPECT_EQ(f.count(), 3);
  Record r;
  ASSERT_TRUE(f.read(1, r.data()));
  EXPECT_EQ(r, filled('b'));
  // With three records the valid numbers are 0 to 2; both neighbours of that range are refused.
  EXPECT_FALSE(f.read(3, r.data()));
  EXPECT_FALSE(f.read(-1, r.data()));
  EXPECT_TRUE(f.sync());
  EXPECT_TRUE(f.close());
  EXPECT_EQ(t.read("AD01.dat"), as_text(filled('c')) + as_text(filled('b')) + as_text(filled('d')));
}

TEST(RecordFile, ATornTailIsIgnoredAndTheNextAppendMendsIt) {
  TempDir t;
  // 2 * 470 + 100 = 1040 bytes, which is two whole records and a part of a third.
  t.write("AD05.dat", as_text(filled('a')) + as_text(filled('b')) + std::string(100, 'z'));
  RecordFile f;
  ASSERT_TRUE(f.open(t.dir(), "AD05.dat", kSize, RecordFile::Mode::kReadWrite));
  EXPECT_EQ(f.count(), 2);
  Record r;
  EXPECT_FALSE(f.read(2, r.data()));
  ASSERT_TRUE(f.read(1, r.data()));
  EXPECT_EQ(r, filled('b'));
  // The append goes to offset 2 * 470 = 940, not to the end at 1040. It covers the 100 stray
  // bytes, and the file ends at 1410, a whole number of records again.
  ASSERT_TRUE(f.append(filled('c').data()));
  EXPECT_EQ(f.count(), 3);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(t.size("AD05.dat"), 3 * 470);
  EXPECT_EQ(t.read("AD05.dat").substr(940), as_text(filled('c')));
}

TEST(RecordFile, ReadModeOpensAReadOnlyFileButNeverWritesIt) {
  TempDir t;
  t.write("MESS.DAT", as_text(filled('m')));
  t.make_read_only("MESS.DAT");
  const DoorDir dir = t.dir();
  RecordFile f;
  EXPECT_FALSE(f.open(dir, "MESS.DAT", kSize, RecordFile::Mode::kReadWrite));
  // Creating would empty the file, so it must be refused here; the last check finds the old bytes
  // intact.
  EXPECT_FALSE(f.create(dir, "MESS.DAT", kSize));
  // The name on disk is in upper case: opening finds it whatever the case.
  ASSERT_TRUE(f.open(dir, "mess.dat", kSize, RecordFile::Mode::kRead));
  EXPECT_EQ(f.count(), 1);
  EXPECT_FALSE(f.append(filled('x').data()));
  f.close();
  EXPECT_EQ(t.read("MESS.DAT"), as_text(filled('m')));
}

// A failed open leaves the object closed. The count is then -1, which is distinct from the 0 of an
// empty file, and each operation tried on it answers false.
TEST(RecordFile, FailuresAreFalse) {
  TempDir t;
  const DoorDir dir = t.dir();
  RecordFile f;
  EXPECT_FALSE(f.open(dir, "AD02.dat", kSize, RecordFile::Mode::kRead));
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.count(), -1);
  Record r{};
  EXPECT_FALSE(f.read(0, r.data()));
  EXPECT_FALSE(f.append(r.data()));
  EXPECT_FALSE(f.sync());
  EXPECT_FALSE(t.exists("AD02.dat"));  // opening never creates
}

// Two records of 22 bytes stand under the lower-case name. Creating has to reuse that file, or the
// folder would hold two files whose names differ only in case.
TEST(RecordFile, CreateEmptiesAnExistingFileOfAnyCase) {
  TempDir t;
  t.write("deltrk.dat", std::string(44, '\1'));
  RecordFile f;
  ASSERT_TRUE(f.create(t.dir(), "DELTRK.DAT", 22));
  EXPECT_EQ(f.count(), 0);
  f.close();
  EXPECT_EQ(t.size("deltrk.dat"), 0);
  EXPECT_FALSE(t.exists("DELTRK.DAT"));
}

// Three records of 'a', 'b', 'c' and, with torn, 100 bytes of a fourth.
std::string three_records(bool torn) {
  // The whole part is 1410 bytes; the torn form is 1510.
  return as_text(filled('a')) + as_text(filled('b')) + as_text(filled('c')) +
         (torn ? std::string(100, 'z') : "");
}

TEST(RecordFileRuns, ARunStopsAtTheLastWholeRecordAndATornTailIsNone) {
  struct Case {
    bool torn;
    int64_t first, max, want;
  };
  // The answer is the smaller of max and the whole records from first on, and 0 at or past the
  // end. For {true, 2, 2, 1}: 1510 / 470 gives 3 whole records, so from record 2 just one is left
  // although two are asked for.
  const Case cases[] = {
      {false, 0, 3, 3},  // the run ends exactly at the end of the file
      {false, 0, 5, 3}, {false, 1, 2, 2}, {false, 3, 4, 0},
      {false, 9, 1, 0}, {true, 0, 5, 3},  // crosses the torn tail
      {true, 2, 2, 1},  {true, 3, 2, 0},  // starts at the torn tail
      {true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TempDir t;
    t.write("AD01.dat", three_records(c.torn));
    RecordFile f;
    ASSERT_TRUE(f.open(t.dir(), "AD01.dat", kSize, RecordFile::Mode::kRead));
    // The extra byte keeps the buffer from being empty when max is 0. The '#' filler matches no
    // record, so one that was counted but not filled in is noticed.
    std::vector<uint8_t> buf(static_cast<size_t>(c.max) * kSize + 1, '#');
    const int64_t got = f.read_run(c.first, c.max, buf.data());
    EXPECT_EQ(got, c.want) << "torn " << c.torn << " from " << c.first << " max " << c.max;
    for (int64_t i = 0; i < got; ++i) {
      // A run from record 1 starts with 'b', so the expected letter moves on with first.
      EXPECT_EQ(buf[static_cast<size_t>(i) * kSize], 'a' + c.first + i) << "record " << i;
    }
  }
}

TEST(RecordFileRuns, FailuresOfARunAreMinusOne) {
  TempDir t;
  t.write("AD01.dat", three_records(false));
  // Declared before f, so it still exists when f is destroyed.
  FaultyFileSystem fs(posix_file_system());
  RecordFile f;
  ASSERT_TRUE(f.open(DoorDir(t.path(), &fs), "AD01.dat", kSize, RecordFile::Mode::kRead));
  std::vector<uint8_t> buf(3 * kSize);
  EXPECT_EQ(f.read_run(-1, 1, buf.data()), -1);
  // Just the next read fails. The same run succeeds right after it, so a failed read does not
  // spoil the open file.
  fs.fail_call(FsCall::kRead, 1);
  EXPECT_EQ(f.read_run(0, 3, buf.data()), -1);
  EXPECT_EQ(f.read_run(0, 3, buf.data()), 3);
  f.close();
  // A closed file gives -1 and not 0, which would mean that no whole record is left.
  EXPECT_EQ(f.read_run(0, 3, buf.data()), -1);
}

TEST(RecordFileRuns, ARunIsWrittenInOneCallAndNeverLeavesAHole) {
  TempDir t;
  FaultyFileSystem fs(posix_file_system());
  const DoorDir dir(t.path(), &fs);
  RecordFile f;
  ASSERT_TRUE(f.create(dir, "ADPURG.TMP", kSize));
  const std::string two = as_text(filled('a')) + as_text(filled('b'));
  const auto* bytes = reinterpret_cast<const uint8_t*>(two.data());
  // Drops the calls made while creating, so the counts below belong to the runs alone.
  fs.reset_counts();
  ASSERT_TRUE(f.write_run(0, 2, bytes));
  ASSERT_TRUE(f.write_run(2, 2, bytes));
  // Four records stand, so a run may start at 4 at the latest. The empty run at 4 succeeds without
  // a write call, which is why the count of writes stays at two.
  EXPECT_FALSE(f.write_run(5, 1, bytes));
  ASSERT_TRUE(f.write_run(4, 0, bytes));
  EXPECT_EQ(fs.calls(FsCall::kWrite), 2);
  // The file made here is written by nobody else: its size is never asked.
  EXPECT_EQ(fs.calls(FsCall::kSize), 0);
  ASSERT_TRUE(f.close());
  EXPECT_EQ(t.read("ADPURG.TMP"), two + two);
}

TEST(RecordFileRuns, AWriteToAnOpenedFileSeesWhatOthersAppended) {
  TempDir t;
  t.write("AD01.dat", as_text(filled('a')));
  RecordFile f;
  ASSERT_TRUE(f.open(t.dir(), "AD01.dat", kSize, RecordFile::Mode::kReadWrite));
  // One record stands, so record 2 would leave a hole.
  EXPECT_FALSE(f.write(2, filled('x').data()));
  t.write("AD01.dat", three_records(true));  // another node appended, one torn
  // Accepted only because the size is looked up again: 1510 bytes are three whole records, so
  // record 3 is now the append position. It starts at 1410 and covers the other node's torn tail.
  ASSERT_TRUE(f.write(3, filled('d').data()));
  ASSERT_TRUE(f.close());
  EXPECT_EQ(t.read("AD01.dat"), three_records(false) + as_text(filled('d')));
}

// After a short write the count can no longer be worked out from what was asked for. Trusting it
// would let the run at record 2 through and leave a hole at record 1. The new size of 470 bytes
// allows a start at 1 at most, where the missing second record is then written.
TEST(RecordFileRuns, AFailedWriteToACreatedFileAsksForTheSizeAgain) {
  TempDir t;
  FaultyFileSystem fs(posix_file_system());
  RecordFile f;
  ASSERT_TRUE(f.create(DoorDir(t.path(), &fs), "ADPURG.TMP", kSize));
  const std::string two = as_text(filled('a')) + as_text(filled('b'));
  const auto* bytes = reinterpret_cast<const uint8_t*>(two.data());
  fs.fail_call(FsCall::kWrite, 1, test::Fault::kShortWrite);
  EXPECT_FALSE(f.write_run(0, 2, bytes));  // 470 bytes stand: one whole record
  EXPECT_FALSE(f.write_run(2, 1, bytes));
  ASSERT_TRUE(f.write_run(1, 1, bytes + kSize));
  ASSERT_TRUE(f.close());
  EXPECT_EQ(t.read("ADPURG.TMP"), two);
}

}  // namespace
}  // namespace zobek
