// SPDX-License-Identifier: GPL-2.0-or-later
// The test file system fails exactly the call it is told to, in the way it
// is told to, and counts the rest.
#include "tests/harness/faulty_file_system.h"

#include <gtest/gtest.h>

#include "shared/door_dir.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

TEST(FaultyFileSystem, FailsTheChosenCallAndCountsEveryOther) {
  TempDir tmp;
  FaultyFileSystem fs(posix_file_system());
  const DoorDir dir(tmp.path(), &fs);
  const uint8_t bytes[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};

  fs.fail_call(FsCall::kWrite, 2, Fault::kShortWrite);
  std::unique_ptr<File> file = dir.create("X.DAT");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->write_at(0, bytes, 8));
  EXPECT_FALSE(fs.failed());
  EXPECT_FALSE(file->write_at(8, bytes, 8));
  EXPECT_TRUE(fs.failed());
  EXPECT_TRUE(file->close());
  EXPECT_EQ(tmp.read("X.DAT"), "123456781234");  // half of the second write
  EXPECT_EQ(fs.calls(FsCall::kWrite), 2);
  EXPECT_EQ(fs.calls(FsCall::kCreate), 1);
  EXPECT_EQ(fs.calls(FsCall::kClose), 1);

  fs.fail_call(FsCall::kAny, 2, Fault::kNoSpace);
  file = dir.open("X.DAT", FileSystem::Access::kReadWrite);  // stat, then the open fails
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(fs.calls(FsCall::kAny), 2);
  EXPECT_NE(dir.open("X.DAT", FileSystem::Access::kReadWrite), nullptr);
  fs.fail_call(FsCall::kRename, 1, Fault::kFailedRename);
  EXPECT_FALSE(dir.rename("X.DAT", "Y.DAT"));
  EXPECT_TRUE(tmp.exists("X.DAT"));
  EXPECT_TRUE(dir.rename("X.DAT", "Y.DAT"));
  EXPECT_EQ(tmp.read("Y.DAT"), "123456781234");
}

}  // namespace
}  // namespace zobek::test
