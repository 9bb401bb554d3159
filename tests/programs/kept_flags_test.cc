// SPDX-License-Identifier: GPL-2.0-or-later
// A deletion flag is never lost: when a door cannot merge its flags into
// DELTRK.DAT (another node holds its lock past the bound), it keeps them in
// a file of its own, and the next run of the utility raises them and
// compacts the file the deleted ad is in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/deletion_flags_file.h"
#include "shared/door_lock.h"
#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/held_lock.h"
#include "tests/harness/record_bytes.h"
#include "utility/common/exit_status.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

std::string johns_ad(const std::string& title) {
  AdRecord ad;
  ad.seller = "JOHN DOE";
  ad.date = "20261220";
  ad.title = title;
  return stored(ad);
}

TEST(KeptFlagsTest, AFlagMergeThatGivesUpStillGetsTheFileCompacted) {
  DoorRun run;
  run.door.write("AD01.dat", johns_ad("OLD LAMP") + johns_ad("KEPT"));
  const std::string all_down(kDeletionFlagsSize, '\0');
  run.door.write(kDeletionFlagsFile, all_down);
  // Once the door has started, another node takes DELTRK.DAT's lock and
  // keeps it; the caller deletes his first ad of category 1 and leaves.
  std::unique_ptr<HeldByAnotherNode> holder;
  run.caller()
      .then([&] { holder = std::make_unique<HeldByAnotherNode>(run.door, kDeletionFlagsFile); })
      .type("D")
      .type("1\r")
      .type("1\r")
      .type("Y")
      .type("Q");
  EXPECT_EQ(run.run(), 0);
  holder.reset();
  // The ad is marked, DELTRK.DAT never got its flag, the node kept it.
  ASSERT_EQ(run.door.size("AD01.dat"), 2 * static_cast<int64_t>(kAdRecordSize));
  EXPECT_EQ(run.door.read("AD01.dat")[kAdDeletedOffset], 1);
  EXPECT_EQ(run.door.read(kDeletionFlagsFile), all_down);
  std::string kept_name;
  for (const auto& [name, bytes] : run.door.snapshot()) {
    if (is_kept_flags_file(name)) kept_name = name;
  }
  ASSERT_NE(kept_name, "");
  std::string raised(kDeletionFlagsSize, '\0');
  raised[0] = 1;
  EXPECT_EQ(run.door.read(kept_name), raised);

  // The next run compacts AD01.dat although DELTRK.DAT's flag is down.
  FakePlatform utility;
  utility.clock.start = WallTime{{2026, 12, 21}, 3, 0, 0};
  EXPECT_EQ(run_utility(utility, run.door.dir()), kUtilityDone);
  EXPECT_EQ(run.door.read("AD01.dat"), johns_ad("KEPT"));
  EXPECT_EQ(run.door.read(kDeletionFlagsFile).substr(0, 1), std::string(1, '\0'));
  EXPECT_FALSE(run.door.exists(kept_name));
}

}  // namespace
}  // namespace zobek::test
