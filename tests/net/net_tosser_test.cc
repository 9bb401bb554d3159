// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEK on boards that carry other FTN mail, over real binkd mailers and
// real crashmail tossers on loopback. A hub (binkd and crashmail) links a
// board whose own crashmail carries another echo and ordinary netmail, with
// ZOBEK a point of that board, and a far board where ZOBEK is the only FTN
// program, which the hub sends zip bundles. Ads and messages go both ways;
// the other echo and the netmail reach their message bases whole, nothing
// lands in a BAD area, and the netmail that reaches the ZOBEK-only board
// for its sysop is kept for him, not swallowed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/records.h"
#include "tests/harness/binkd_peer.h"
#include "tests/harness/crashmail_peer.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/real_time.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/net_job.h"

namespace zobek::test {
namespace {

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  posix_file_system().list_dir(folder, &names);
  return names;
}

// binkd renames a received file into the inbound as the session ends; the
// poll's end on our side may come a moment earlier.
bool wait_for_files(const std::string& folder) {
  for (int waited = 0; waited < 10000; waited += 20) {
    for (const std::string& n : names_in(folder)) {
      if (n.find('.') == 8) return true;
    }
    sleep_real_ms(20);
  }
  return false;
}

std::string read_path(const std::string& path) {
  std::string bytes;
  auto file = posix_file_system().open_existing(path, FileSystem::Access::kRead);
  if (file == nullptr) return "";
  bytes.resize(static_cast<size_t>(file->size()));
  file->read_at(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

// What a mailer hands the other side: every file the .flo lists (and the
// .out packet), copied into `into` and removed from the list.
int deliver(const TempDir& root, const std::string& outbound, const std::string& base,
            const std::string& into) {
  int n = 0;
  for (const char* ext : {".flo", ".clo", ".dlo", ".hlo"}) {
    for (const std::string& path : listed_paths(read_path(outbound + "/" + base + ext))) {
      const std::string name = path.substr(path.rfind('/') + 1);
      root.write(into.substr(root.path().size() + 1) + "/" + name, read_path(path));
      ++n;
    }
    std::remove((outbound + "/" + base + ext).c_str());
  }
  return n;
}

bool holds(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts) {
    if (t.find(part) != std::string::npos) return true;
  }
  return false;
}

AdRecord ad(const std::string& seller, const std::string& title) {
  AdRecord a;
  a.seller = seller;
  a.date = "20261220";
  a.title = title;
  a.price = "10";
  a.phone = "555-1234";
  a.description[0] = "Good as new";
  return a;
}

int net(DoorRun& door, FakePlatform& platform) {
  UtilityOptions options;
  options.job = UtilityJob::kNet;
  NullEventLog log;
  return run_net(platform, door.door.dir(), options, log);
}

TEST(NetTosserTest, ABoardBehindItsOwnCrashmailLosesNoneOfItsOtherMailEitherWay) {
  if (binkd_program().empty() || crashmail_program().empty()) {
    GTEST_SKIP() << "binkd or crashmail is not installed (scripts/test.sh installs them)";
  }
  TempDir root;
  BinkdBoard hub(root.file("hub"), "2:250/1");
  BinkdBoard board(root.file("board"), "2:250/2");
  hub.link(board, "SESSION");
  board.link(hub, "SESSION");
  CrashmailSystem hub_cm(root.file("hub/cm"), "2:250/1", hub.inbound(), hub.outbound());
  hub_cm.node("2:250/2", "", "BOARDPW");
  hub_cm.node("2:250/3", "ZIP", "FARPW");
  hub_cm.echo("ZOBEK_ADS", false, {"2:250/2", "2:250/3"});
  hub_cm.echo("OTHER_ECHO", true, {"2:250/2"});
  hub_cm.route("2:250/2.*", "2:250/2");
  hub_cm.route("2:250/3.*", "2:250/3");
  CrashmailSystem board_cm(root.file("board/cm"), "2:250/2", board.inbound(), board.outbound());
  board_cm.node("2:250/1", "", "BOARDPW");
  board_cm.node("2:250/2.1", "", "ZPW");
  board_cm.echo("ZOBEK_ADS", false, {"2:250/1", "2:250/2.1"});
  board_cm.echo("OTHER_ECHO", true, {"2:250/1"});
  board_cm.route("2:250/2.1", "2:250/2.1");
  board_cm.route("*:*/*.*", "2:250/1");
  ASSERT_TRUE(hub.serve()) << hub.log();
  ASSERT_TRUE(board.serve()) << board.log();

  // ZOBEK on the board: a point of it, a link of its crashmail.
  DoorRun on_board;
  on_board.door.write_lines(
      "ZOBEKNET.CFG",
      {"address = 2:250/2.1", "uplink = 2:250/2", "password = ZPW",
       "tosser_inbound = " + board.inbound(), "tosser_outbound = " + board.outbound()});
  FakePlatform board_utility;
  // The far board runs ZOBEK alone; its mailer is played by copying.
  DoorRun far;
  root.make_folder("far");
  root.make_folder("far/in");
  root.make_folder("far/out");
  far.door.write_lines("ZOBEKNET.CFG",
                       {"address = 2:250/3", "uplink = 2:250/1", "password = FARPW",
                        "outbound = " + root.file("far/out"), "inbound = " + root.file("far/in")});
  FakePlatform far_utility;

  // Towards the board: an ad from the far board, a message of the other
  // echo and a private netmail for the board's sysop, all through the hub.
  far.door.write(ad_file_name(3), stored(ad("ANN LEE", "Red bike")));
  ASSERT_EQ(net(far, far_utility), kUtilityDone)
      << ::testing::PrintToString(far_utility.diagnostics);
  ASSERT_EQ(deliver(root, root.file("far/out"), "00fa0001", hub.inbound()), 1);
  ASSERT_TRUE(
      hub_cm.post("OTHER_ECHO", "Hub User", "All", "", "Hello board", "Hello from the hub."))
      << hub_cm.log();
  ASSERT_TRUE(hub_cm.post("", "Hub User", "Board Sysop", "2:250/2", "Private",
                          "A private word for the board."))
      << hub_cm.log();
  ASSERT_TRUE(hub_cm.toss()) << hub_cm.log();
  ASSERT_TRUE(board.poll(hub)) << board.log();
  ASSERT_TRUE(wait_for_files(board.inbound())) << board.log();
  ASSERT_TRUE(board_cm.toss()) << board_cm.log();
  ASSERT_EQ(net(on_board, board_utility), kUtilityDone)
      << ::testing::PrintToString(board_utility.diagnostics) << board_cm.log();
  std::vector<AdRecord> ads = ads_in(on_board.door.read(ad_file_name(3)));
  ASSERT_EQ(ads.size(), 1u) << board_cm.log();
  EXPECT_EQ(ads[0].seller, "ANN LEE@2:250/3");
  EXPECT_EQ(ads[0].title, "Red bike");
  EXPECT_TRUE(holds(board_cm.stored("OTHER_ECHO"), "Hello from the hub.")) << board_cm.log();
  EXPECT_TRUE(holds(board_cm.stored("NETMAIL"), "A private word for the board.")) << board_cm.log();

  // From the board: its caller's ad and his message to the far seller,
  // its users' message in the other echo and netmail to the far sysop.
  on_board.door.write(ad_file_name(3),
                      on_board.door.read(ad_file_name(3)) + stored(ad("JOHN DOE", "Oak table")));
  MessageRecord question;
  question.recipient = "ANN LEE@2:250/3";
  question.sender = "JOHN DOE";
  question.date = "20261221";
  question.title = "Red bike";
  question.lines[0] = "Is it still there?";
  on_board.door.write(kMessageFile, stored(question));
  ASSERT_EQ(net(on_board, board_utility), kUtilityDone)
      << ::testing::PrintToString(board_utility.diagnostics);
  ASSERT_TRUE(
      board_cm.post("OTHER_ECHO", "Board User", "All", "", "Hello hub", "Hello from the board."))
      << board_cm.log();
  ASSERT_TRUE(
      board_cm.post("", "Board User", "Far Sysop", "2:250/3", "Hi", "A word for the far sysop."))
      << board_cm.log();
  ASSERT_TRUE(board_cm.toss()) << board_cm.log();
  ASSERT_TRUE(board.poll(hub)) << board.log();
  ASSERT_TRUE(wait_for_files(hub.inbound())) << hub.log();
  ASSERT_TRUE(hub_cm.toss()) << hub_cm.log();
  EXPECT_TRUE(holds(hub_cm.stored("OTHER_ECHO"), "Hello from the board.")) << hub_cm.log();

  // The hub sends the far board zip bundles; ZOBEK there takes its own and
  // keeps the sysop's netmail for him.
  ASSERT_GE(deliver(root, hub.outbound(), "00fa0003", root.file("far/in")), 1) << hub_cm.log();
  bool bundle = false;
  for (const std::string& n : names_in(root.file("far/in"))) {
    bundle = bundle || (n.size() == 12 && n[8] == '.' && n.substr(9, 2) != "pk");
  }
  EXPECT_TRUE(bundle) << ::testing::PrintToString(names_in(root.file("far/in")));
  EXPECT_EQ(net(far, far_utility), kUtilityNotice)
      << ::testing::PrintToString(far_utility.diagnostics);
  ads = ads_in(far.door.read(ad_file_name(3)));
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[1].seller, "JOHN DOE@2:250/2.1");
  EXPECT_EQ(ads[1].title, "Oak table");
  const std::vector<MessageRecord> mail = messages_in(far.door.read(kMessageFile));
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].recipient, "ANN LEE");
  EXPECT_EQ(mail[0].sender, "JOHN DOE@2:250/2.1");
  std::string kept;
  for (const std::string& n : names_in(root.file("far/in/foreign"))) {
    kept += root.read("far/in/foreign/" + n);
  }
  EXPECT_NE(kept.find("A word for the far sysop."), std::string::npos);
  EXPECT_EQ(kept.find("Oak table"), std::string::npos) << "ZOBEK's own mail is not kept aside";

  // Nothing went astray on either tosser.
  EXPECT_TRUE(board_cm.stored("BAD").empty()) << board_cm.log();
  EXPECT_TRUE(hub_cm.stored("BAD").empty()) << hub_cm.log();
}

}  // namespace
}  // namespace zobek::test
