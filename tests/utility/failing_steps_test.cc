// SPDX-License-Identifier: GPL-2.0-or-later
// The utility on a table of failing steps: each failure gives the error's
// message, then one line naming the file, the step and the system's reason,
// and an exit status cron can tell from a good night's.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/temp_dir.h"
#include "tests/utility/utility_fixture.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

struct Step {
  const char* what;
  const char* file;  // the failing call is the nth on this file...
  FsCall call;       // ...of this kind
  int n;
  int error;            // errno
  int status;           // the exit status
  const char* message;  // the panel's message; nullptr: a note alone
  const char* line;     // the sysop's line; $DIR is the door directory
};
// gtest finds this by the type's namespace, so it must stay beside Step. Without it a failing row
// would be printed as raw bytes, mostly pointers.
void PrintTo(const Step& s, std::ostream* os) { *os << s.what; }

const Step kSteps[] = {
    {"ConfigRead", "ZOBEK.CNF", FsCall::kRead, 1, EIO, kUtilityFileError,
     "CONFIGURE FILE ERROR!! PLEASE CHECK .CNF FILE!",
     "zobekutl: error 1: $DIR/ZOBEK.CNF: read: Input/output error"},
    {"CategoriesOpen", "CATEGORY.DAT", FsCall::kOpen, 1, EACCES, kUtilityFileError,
     "CATEGORY.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 3: $DIR/CATEGORY.DAT: open: Permission denied"},
    {"FlagsRead", "DELTRK.DAT", FsCall::kRead, 1, EIO, kUtilityFileError,
     "DELTRK.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 4: $DIR/DELTRK.DAT: read: Input/output error"},
    // A data file that cannot be read is left as it is, the other files
    // are still worked on, and the run ends with status 5.
    {"MessagesRead", "MESS.DAT", FsCall::kRead, 2, EIO, kUtilityNotice, nullptr,
     "zobekutl: $DIR/MESS.DAT: read: Input/output error: not compacted"},
    {"MessageCopyWrite", "MESSPURG.TMP", FsCall::kWrite, 1, ENOSPC, kUtilityFileError,
     "MESS.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 5: $DIR/MESSPURG.TMP: write: No space left on device"},
    {"MessageCopySync", "MESSPURG.TMP", FsCall::kSync, 1, EIO, kUtilityFileError,
     "MESS.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 5: $DIR/MESSPURG.TMP: sync: Input/output error"},
    {"MessageCopyRename", "MESSPURG.TMP", FsCall::kRename, 1, EXDEV, kUtilityFileError,
     "MESS.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 5: $DIR/MESSPURG.TMP -> $DIR/MESS.DAT: rename: Invalid cross-device link"},
    {"NamesWrite", "NAMEPURG.TMP", FsCall::kWrite, 1, ENOSPC, kUtilityFileError,
     "MESSNAME.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 6: $DIR/NAMEPURG.TMP: write: No space left on device"},
    {"AdFileOpen", "AD01.dat", FsCall::kOpen, 1, EACCES, kUtilityNotice, nullptr,
     "zobekutl: $DIR/AD01.dat: open: Permission denied: not compacted"},
    {"AdCopyWrite", "ADPURG.TMP", FsCall::kWrite, 1, ENOSPC, kUtilityFileError,
     "AD01.DAT ERROR! PLEASE CHECK FILE!!",
     "zobekutl: error 2: $DIR/ADPURG.TMP: write: No space left on device"},
    {"FlagsSave", "DELTRK.TMP", FsCall::kWrite, 1, ENOSPC, kUtilityFileError,
     "DELTRK.DAT FILE ERROR!! PLEASE CHECK FILE!",
     "zobekutl: error 4: $DIR/DELTRK.TMP: write: No space left on device"},
};

// Each row becomes a test of its own with its own temporary folder, so one failing row neither
// stops nor disturbs the others.
class FailingStepTest : public ::testing::TestWithParam<Step> {};

TEST_P(FailingStepTest, GivesItsMessageTheFileAndTheReasonAndItsStatus) {
  const Step& step = GetParam();
  TempDir dir;
  dir.write_lines("ZOBEK.CNF", {"ZOBEK", "THE BOARD", "", "30"});
  dir.write_lines("CATEGORY.DAT", {"01 30,@X0EBIKES"});
  DeletionFlags flags;
  flags.bytes.fill(1);
  dir.write("DELTRK.DAT", flags_bytes(flags));
  const std::string today = date_2026(12, 20);
  dir.write("MESS.DAT", message_bytes("ANN", today, true) + message_bytes("BOB", today));
  dir.write("MESSNAME.DAT", name_entry("ANN"));
  dir.write("AD01.dat", ad_bytes(today, true) + ad_bytes(today));

  FaultyFileSystem fs(posix_file_system());
  fs.fail_call_on(step.file, step.call, step.n, Fault::kPlain, step.error);
  FakePlatform platform;
  platform.has_console = false;  // cron: every message is a line
  EXPECT_EQ(run_utility(platform, DoorDir(dir.path(), &fs)), step.status);
  EXPECT_TRUE(fs.failed()) << "the step was never taken";

  std::string line = step.line;
  for (size_t at; (at = line.find("$DIR")) != std::string::npos;) {
    line.replace(at, 4, dir.path());
  }
  const std::vector<std::string>& told = platform.diagnostics;
  if (step.message == nullptr) {
    EXPECT_EQ(told, std::vector<std::string>{line});
    return;
  }
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told[0], step.message);
  EXPECT_EQ(told[1], line);
}

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, FailingStepTest, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<Step>& param) {
                           return param.param.what;
                         });

}  // namespace
}  // namespace zobek::test
