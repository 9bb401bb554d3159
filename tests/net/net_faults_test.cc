// SPDX-License-Identifier: GPL-2.0-or-later
// Every failure of `zobekutl --net` tells the sysop the file, the step and
// the system's reason; a database held by another program is told apart
// from another run of ours.
#include <gtest/gtest.h>

#include <memory>

#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/packet_names.h"

namespace zobek::test {
namespace {

// In a child: holds an exclusive lock on bytes of a file until the gate
// opens, as another program holding ZOBEKNET.DB (SQLite's lock bytes) or
// another run holding ZOBEKNET.LCK does.
int hold_bytes(const std::string& path, int64_t offset, int64_t length, Gate& gate) {
  const std::unique_ptr<File> file = posix_file_system().open_or_create(path);
  if (file == nullptr ||
      file->lock(offset, length, LockMode::kExclusive, false) != LockResult::kTaken) {
    return 1;
  }
  gate.arrive_and_wait();
  return 0;
}

TEST(NetFaultsTest, ADatabaseInUseNamesWhoHasIt) {
  struct Case {
    const char* name;
    const char* file;
    int64_t offset, length;
    const char* said;
  };
  // SQLite locks the bytes from 1 GiB on of the database file.
  const Case cases[] = {
      {"another program", "ZOBEKNET.DB", int64_t{1} << 30, 512,
       "ZOBEKNET.DB is in use by another program"},
      {"another run", "ZOBEKNET.LCK", 0, 1, "another run of zobekutl --net is at work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetBoard b;
    ASSERT_EQ(b.net(), kUtilityDone);  // the database exists
    Gate gate;
    const std::string path = b.home.door.file(c.file);
    const int child = start_child([&] { return hold_bytes(path, c.offset, c.length, gate); });
    ASSERT_TRUE(gate.wait_for(1));
    EXPECT_EQ(b.net(), kUtilityBusy);
    gate.open();
    EXPECT_EQ(wait_child(child), 0);
    ASSERT_EQ(b.platform.diagnostics.size(), 1u);
    EXPECT_NE(b.platform.diagnostics[0].find(c.said), std::string::npos)
        << b.platform.diagnostics[0];
    EXPECT_EQ(b.net(), kUtilityDone) << "once it is free, the run goes through";
  }
}

TEST(NetFaultsTest, EachFailedStepNamesTheFileTheStepAndTheReason) {
  AdRecord ad;
  ad.seller = "JOHN DOE";
  ad.date = "20261220";
  ad.title = "Lamp";
  struct Case {
    const char* name;
    std::string file;  // the call fails only on a path of this name ("*": the packet's)
    FsCall call;
    Fault fault;
    int error;
    const char* said;  // what standard error tells after "zobekutl --net: "
    bool committed;    // the failure came after the packet was committed
  };
  const Case cases[] = {
      {"the inbound cannot be listed", "in", FsCall::kList, Fault::kPlain, EACCES,
       "in: list: Permission denied", true},
      {"the packet cannot be created", "*.zobek.tmp", FsCall::kCreate, Fault::kPlain, ENOSPC,
       ".zobek.tmp: create: No space left on device", false},
      {"the packet cannot be written", "*.zobek.tmp", FsCall::kWrite, Fault::kNoSpace, 0,
       ".zobek.tmp: write: No space left on device", false},
      {"the packets cannot be made durable", "out", FsCall::kSync, Fault::kFailedSync, 0,
       "out: sync: Input/output error", false},
      {"the file list cannot be written", "00fa0001.flo", FsCall::kWrite, Fault::kNoSpace, 0,
       "00fa0001.flo: write: No space left on device", true},
      {"the busy flag cannot be made", "00fa0001.bsy.tmp", FsCall::kCreate, Fault::kPlain, EACCES,
       "00fa0001.bsy.tmp: create: Permission denied", false},
      {"an ad file cannot be read", "AD03.dat", FsCall::kRead, Fault::kPlain, EIO,
       "AD03.dat: read: Input/output error", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetBoard b;
    b.home.door.write(ad_file_name(3), stored(ad));
    std::string file = c.file;
    if (file[0] == '*') {
      file = PacketNamer(kBoard, b.platform.clock.wall_time()).stem_at(0) + file.substr(1);
    }
    FaultyFileSystem faulty(posix_file_system());
    faulty.fail_call_on(file, c.call, 1, c.fault, c.error);
    EXPECT_EQ(b.net_on(DoorDir(b.home.door.path(), &faulty)), kUtilityFileError);
    ASSERT_FALSE(b.platform.diagnostics.empty());
    const std::string& said = b.platform.diagnostics.back();
    EXPECT_EQ(said.rfind("zobekutl --net: /", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(b.log.has("net: run failed: ")) << "the log has it too";
    EXPECT_EQ(b.log.has("net: ad exported"), c.committed)
        << "an ad is logged as sent once its packet is committed, not before";
    // The next run, on a file system that works, does it all.
    EXPECT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
    EXPECT_TRUE(b.log.has("net: ad exported"));
  }
}

}  // namespace
}  // namespace zobek::test
