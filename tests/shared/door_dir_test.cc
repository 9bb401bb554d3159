// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/door_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/temp_dir.h"

namespace zobek {
namespace {

using test::TempDir;

TEST(DoorDirNames, AnEntryOfAnyCaseServesTheName) {
  TempDir t;
  t.write("adm.scr", "screen");
  const DoorDir dir = t.dir();
  EXPECT_EQ(dir.path_of("ADM.SCR"), t.file("adm.scr"));
  std::string bytes;
  ASSERT_TRUE(dir.read_all("ADM.SCR", &bytes));
  EXPECT_EQ(bytes, "screen");
  EXPECT_TRUE(dir.file_exists("Adm.Scr"));
  EXPECT_EQ(dir.size_of("ADM.SCR"), 6);
}

TEST(DoorDirNames, TheExactSpellingWinsAmongTwo) {
  TempDir t;
  // Two names that differ only in case need a case-sensitive file system under the temporary
  // folder; elsewhere the second write would replace the first.
  t.write("Mess.dat", "mixed");
  t.write("MESS.DAT", "upper");
  const DoorDir dir = t.dir();
  std::string bytes;
  ASSERT_TRUE(dir.read_all("MESS.DAT", &bytes));
  EXPECT_EQ(bytes, "upper");
  ASSERT_TRUE(dir.read_all("Mess.dat", &bytes));
  EXPECT_EQ(bytes, "mixed");
}

TEST(DoorDirNames, ANewFileGetsTheExactName) {
  TempDir t;
  t.write("other.dat", "x");
  ASSERT_TRUE(t.dir().write_all("DELTRK.DAT", "flags"));
  EXPECT_EQ(t.read("DELTRK.DAT"), "flags");
}

TEST(DoorDirNames, WritingReachesTheExistingSpelling) {
  TempDir t;
  t.write("deltrk.dat", "old");
  ASSERT_TRUE(t.dir().write_all("DELTRK.DAT", "new"));
  EXPECT_EQ(t.read("deltrk.dat"), "new");
  // TempDir goes by the exact spelling, unlike DoorDir, so this shows that no second file appeared
  // beside the old one.
  EXPECT_FALSE(t.exists("DELTRK.DAT"));
}

TEST(DoorDirFileExists, OnlyAWritableRegularFileCounts) {
  TempDir t;
  t.write("PEOPLE.FIL", "");
  t.write("INST.SCR", "x");
  t.make_read_only("INST.SCR");
  t.make_folder("ADCRD.SCR");
  const DoorDir dir = t.dir();
  EXPECT_TRUE(dir.file_exists("PEOPLE.FIL"));  // empty is fine
  EXPECT_FALSE(dir.file_exists("INST.SCR"));   // read-only counts as missing, also for root
  EXPECT_FALSE(dir.file_exists("ADCRD.SCR"));  // a directory is never a file
  EXPECT_FALSE(dir.file_exists("ADM.SCR"));
  EXPECT_TRUE(dir.exists("INST.SCR"));
  EXPECT_TRUE(dir.exists("adcrd.scr"));
  EXPECT_FALSE(dir.exists("ADM.SCR"));
  EXPECT_TRUE(dir.read_only("INST.SCR"));
  EXPECT_FALSE(dir.read_only("PEOPLE.FIL"));
  EXPECT_FALSE(dir.read_only("ADCRD.SCR"));
  EXPECT_EQ(dir.size_of("ADCRD.SCR"), -1);
  EXPECT_EQ(dir.size_of("ADM.SCR"), -1);
}

TEST(DoorDirReadOnly, IsNeitherWrittenNorErasedNorReplaced) {
  TempDir t;
  t.write("MESS.DAT", "kept");
  t.make_read_only("MESS.DAT");
  t.write("MESSPURG.TMP", "new");
  const DoorDir dir = t.dir();
  EXPECT_FALSE(dir.write_all("MESS.DAT", "lost"));
  EXPECT_FALSE(dir.erase("mess.dat"));
  // POSIX rename asks for write permission on the folder and not on the target, so DoorDir has to
  // refuse this itself; the source must stay in place as well.
  EXPECT_FALSE(dir.rename("MESSPURG.TMP", "MESS.DAT"));
  EXPECT_EQ(t.read("MESS.DAT"), "kept");
  EXPECT_EQ(t.read("MESSPURG.TMP"), "new");
  std::string bytes;
  ASSERT_TRUE(dir.read_all("MESS.DAT", &bytes));  // reading is allowed
  EXPECT_EQ(bytes, "kept");
}

TEST(DoorDirErase, RemovesAFileOfAnyCaseButNoDirectory) {
  TempDir t;
  t.write("messname.dat", "x");
  t.make_folder("SUB");
  const DoorDir dir = t.dir();
  EXPECT_TRUE(dir.erase("MESSNAME.DAT"));
  EXPECT_FALSE(t.exists("messname.dat"));
  EXPECT_FALSE(dir.erase("MESSNAME.DAT"));
  EXPECT_FALSE(dir.erase("SUB"));
  EXPECT_TRUE(t.exists("SUB"));
}

TEST(DoorDirRename, ReplacesTheTargetUnderItsExistingSpelling) {
  TempDir t;
  t.write("ad01.dat", "old");
  t.write("ADPURG.TMP", "compacted");
  ASSERT_TRUE(t.dir().rename("ADPURG.TMP", "AD01.dat"));
  EXPECT_EQ(t.read("ad01.dat"), "compacted");
  EXPECT_FALSE(t.exists("AD01.dat"));
  EXPECT_FALSE(t.exists("ADPURG.TMP"));
}

TEST(DoorDirRename, ToANewNameAndFromNothing) {
  TempDir t;
  t.write("namepurg.tmp", "names");
  const DoorDir dir = t.dir();
  ASSERT_TRUE(dir.rename("NAMEPURG.TMP", "MESSNAME.DAT"));
  EXPECT_EQ(t.read("MESSNAME.DAT"), "names");
  // The source went with the first rename; a failed rename must leave the target as it was.
  EXPECT_FALSE(dir.rename("NAMEPURG.TMP", "MESSNAME.DAT"));
  EXPECT_EQ(t.read("MESSNAME.DAT"), "names");
}

}  // namespace
}  // namespace zobek
