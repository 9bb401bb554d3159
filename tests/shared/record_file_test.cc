#include "shared/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/harness/temp_dir.h"

namespace zobek {
namespace {

using test::TempDir;

constexpr size_t kSize = 470;
using Record = std::array<uint8_t, kSize>;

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
  EXPECT_FALSE(f.write(4, filled('e').data()));  // never leaves a hole
  EXPECT_EQ(f.count(), 3);
  Record r;
  ASSERT_TRUE(f.read(1, r.data()));
  EXPECT_EQ(r, filled('b'));
  EXPECT_FALSE(f.read(3, r.data()));
  EXPECT_FALSE(f.read(-1, r.data()));
  EXPECT_TRUE(f.sync());
  EXPECT_TRUE(f.close());
  EXPECT_EQ(t.read("AD01.dat"), as_text(filled('c')) + as_text(filled('b')) + as_text(filled('d')));
}

TEST(RecordFile, ATornTailIsIgnoredAndTheNextAppendMendsIt) {
  TempDir t;
  t.write("AD05.dat", as_text(filled('a')) + as_text(filled('b')) + std::string(100, 'z'));
  RecordFile f;
  ASSERT_TRUE(f.open(t.dir(), "AD05.dat", kSize, RecordFile::Mode::kReadWrite));
  EXPECT_EQ(f.count(), 2);
  Record r;
  EXPECT_FALSE(f.read(2, r.data()));
  ASSERT_TRUE(f.read(1, r.data()));
  EXPECT_EQ(r, filled('b'));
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
  EXPECT_FALSE(f.create(dir, "MESS.DAT", kSize));
  ASSERT_TRUE(f.open(dir, "mess.dat", kSize, RecordFile::Mode::kRead));
  EXPECT_EQ(f.count(), 1);
  EXPECT_FALSE(f.append(filled('x').data()));
  f.close();
  EXPECT_EQ(t.read("MESS.DAT"), as_text(filled('m')));
}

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

}  // namespace
}  // namespace zobek
