// SPDX-License-Identifier: GPL-2.0-or-later
// Two boards linked by real binkd mailers on loopback, each the other's
// uplink: ads placed, edited and deleted by a caller of board A reach board
// B's ad files and B's door; a message B's caller leaves for A's seller
// reaches A's MESS.DAT, and the seller's reply comes back. Everything run
// twice imports nothing twice, and a utility killed between its packet and
// its database step leaves exactly one copy after the rerun. Two boards
// exporting in the same second both reach a hub's binkd.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/records.h"
#include "tests/harness/binkd_peer.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/real_time.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"
#include "utility/common/exit_status.h"
#include "utility/net/net_job.h"

namespace zobek::test {
namespace {

constexpr const char* kAddressA = "2:250/1";
constexpr const char* kAddressB = "2:250/2";

std::vector<std::string> packets_in(const std::string& folder) {
  std::vector<std::string> names, out;
  posix_file_system().list_dir(folder, &names);
  for (const std::string& name : names) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".pkt") out.push_back(name);
  }
  return out;
}

// binkd renames a received file into the inbound as the session ends; the
// poll's end on our side may come a moment earlier.
bool wait_for_packets(const std::string& folder) {
  for (int waited = 0; waited < 10000; waited += 20) {
    if (!packets_in(folder).empty()) return true;
    sleep_real_ms(20);
  }
  return false;
}

std::vector<AdRecord> ads_of(const TempDir& door, int category) {
  return ads_in(door.read(ad_file_name(category)));
}

std::vector<MessageRecord> messages_of(const TempDir& door) {
  return messages_in(door.read(kMessageFile));
}

// One board: its door directory, its mailer and its settings.
struct Board {
  Board(const TempDir& root, const std::string& name, const std::string& address)
      : mailer(root.path() + "/" + name, address) {}

  void write_settings(const std::string& uplink) {
    home.door.write_lines("ZOBEKNET.CFG", {"address = " + mailer.address(), "uplink = " + uplink,
                                           "password = Zobek1", "outbound = " + mailer.outbound(),
                                           "inbound = " + mailer.inbound(), "share_phone = yes"});
  }

  // zobekutl --net in this door directory.
  int net(const NetHooks* hooks = nullptr) {
    UtilityOptions options;
    options.job = UtilityJob::kNet;
    NullEventLog log;
    return run_net(utility, home.door.dir(), options, log, hooks);
  }

  // A door session of the named caller, scripted by script.
  template <typename Script>
  void session(const std::string& caller, Script script) {
    DoorRun s;
    s.use_door(home.door);
    s.write_pcboard_sys(caller);
    script(s.caller());
    EXPECT_EQ(s.run(), 0);
    EXPECT_TRUE(s.caller().script_done()) << caller << "'s script was not used up";
  }

  DoorRun home;  // lays out the door directory; its own caller is unused
  BinkdBoard mailer;
  FakePlatform utility;
};

class NetExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (binkd_program().empty())
      GTEST_SKIP() << "binkd is not installed (scripts/test.sh installs it)";
    a = std::make_unique<Board>(root, "a", kAddressA);
    b = std::make_unique<Board>(root, "b", kAddressB);
    a->mailer.link(b->mailer, "linkpw");
    b->mailer.link(a->mailer, "linkpw");
    a->write_settings(kAddressB);
    b->write_settings(kAddressA);
    ASSERT_TRUE(a->mailer.serve()) << a->mailer.log();
    ASSERT_TRUE(b->mailer.serve()) << b->mailer.log();
  }

  // A's mailer calls B's: each side gets what the other had for it.
  void poll_and_wait(Board& receiver) {
    ASSERT_TRUE(a->mailer.poll(b->mailer)) << a->mailer.log();
    ASSERT_TRUE(wait_for_packets(receiver.mailer.inbound())) << receiver.mailer.log();
  }

  void place_oak_table() {
    a->session("JOHN DOE", [](ScriptedLine& c) {
      c.type("P")
          .type("3\r")
          .type("Oak table\r555-1234\rX1\r100\r")
          .type("Solid oak\r\r")
          .type("S");
      c.type("Q");
    });
  }

  TempDir root;
  std::unique_ptr<Board> a, b;
};

TEST_F(NetExchangeTest, AdsMessagesRepliesEditsAndDeletionsCrossAndNothingTwice) {
  place_oak_table();
  ASSERT_EQ(ads_of(a->home.door, 3).size(), 1u);
  ASSERT_EQ(a->net(), kUtilityDone) << ::testing::PrintToString(a->utility.diagnostics);
  poll_and_wait(*b);
  const std::string first_packet = packets_in(b->mailer.inbound()).front();
  const std::string kept = root.read("b/inbound/" + first_packet);
  ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);

  // The ad on B: the seller with his board's address, the rest as typed.
  std::vector<AdRecord> on_b = ads_of(b->home.door, 3);
  ASSERT_EQ(on_b.size(), 1u);
  const AdRecord on_a = ads_of(a->home.door, 3)[0];
  EXPECT_EQ(on_b[0].seller, "JOHN DOE@2:250/1");
  EXPECT_EQ(on_b[0].title, on_a.title);
  EXPECT_EQ(on_b[0].date, on_a.date);
  EXPECT_EQ(on_b[0].phone, "555-1234");
  EXPECT_EQ(on_b[0].description, on_a.description);
  EXPECT_EQ(on_b[0].price, "100");

  // B's caller sees it in B's door and leaves the seller a message.
  VirtualScreen card;
  b->session("MARY ROE", [&](ScriptedLine& c) {
    c.type("V").type("C").type("3\r").type("\r").type("1\r").snapshot(&card);
    c.type("L").type("555-0000\r").type("Still for sale?\r").type("\r").type("S");
    c.type("Q").type("Q").type("Q");
  });
  EXPECT_SCREEN(card, 14, 10, "JOHN DOE@2:250/1");
  ASSERT_EQ(messages_of(b->home.door).size(), 1u);
  EXPECT_EQ(messages_of(b->home.door)[0].recipient, "JOHN DOE@2:250/1");

  ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);
  EXPECT_EQ(messages_of(b->home.door)[0].deleted, 1) << "a message sent afar counts as read";
  poll_and_wait(*a);
  ASSERT_EQ(a->net(), kUtilityDone) << ::testing::PrintToString(a->utility.diagnostics);
  std::vector<MessageRecord> on_a_mail = messages_of(a->home.door);
  ASSERT_EQ(on_a_mail.size(), 1u);
  EXPECT_EQ(on_a_mail[0].recipient, "JOHN DOE");
  EXPECT_EQ(on_a_mail[0].sender, "MARY ROE@2:250/2");
  EXPECT_EQ(on_a_mail[0].lines[0], "Still for sale?");
  EXPECT_EQ(on_a_mail[0].phone, "555-0000");

  // A's seller reads it and replies, then edits his ad.
  VirtualScreen shown;
  a->session("JOHN DOE", [&](ScriptedLine& c) {
    c.type("M").snapshot(&shown);
    c.type("L").type("555-1234\r").type("Yes, come by.\r").type("\r").type("S").type("Q");
    // The title gets an x; Enter through phone, extra and price, S kip the
    // description, S ave.
    c.type("E").type("3\r").type("1\r").type("x\r").type("\r\r\r").type("S").type("S");
    c.type("Q").type("Q");
  });
  EXPECT_SCREEN(shown, 18, 9, "MARY ROE@2:250/2");
  EXPECT_SCREEN(shown, 8, 15, "Still for sale?");
  const AdRecord edited = ads_of(a->home.door, 3)[0];
  ASSERT_NE(edited.title, on_a.title) << "the edit changed nothing to send";

  ASSERT_EQ(a->net(), kUtilityDone) << ::testing::PrintToString(a->utility.diagnostics);
  poll_and_wait(*b);
  ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);
  on_b = ads_of(b->home.door, 3);
  ASSERT_EQ(on_b.size(), 1u) << "a replacement rewrites the ad in place";
  EXPECT_EQ(on_b[0].title, edited.title);

  // B's caller reads the reply.
  VirtualScreen reply;
  b->session("MARY ROE",
             [&](ScriptedLine& c) { c.type("M").snapshot(&reply).type("Q").type("Q"); });
  EXPECT_SCREEN(reply, 18, 9, "JOHN DOE@2:250/1");
  EXPECT_SCREEN(reply, 8, 15, "Yes, come by.");

  // The seller deletes his ad; B marks its copy deleted.
  a->session("JOHN DOE", [](ScriptedLine& c) {
    c.type("D").type("3\r").type("1\r").type("Y").type("Q").type("Q");
  });
  ASSERT_EQ(ads_of(a->home.door, 3)[0].deleted, 1);
  ASSERT_EQ(a->net(), kUtilityDone);
  poll_and_wait(*b);
  ASSERT_EQ(b->net(), kUtilityDone);
  on_b = ads_of(b->home.door, 3);
  ASSERT_EQ(on_b.size(), 1u);
  EXPECT_EQ(on_b[0].deleted, 1);

  // Everything again, and the first packet once more: nothing new anywhere.
  root.write("b/inbound/again.pkt", kept);
  const auto ads_b = b->home.door.read(ad_file_name(3));
  const auto mail_a = a->home.door.read(kMessageFile);
  const auto mail_b = b->home.door.read(kMessageFile);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(a->net(), kUtilityDone);
    ASSERT_EQ(b->net(), kUtilityDone);
    ASSERT_TRUE(a->mailer.poll(b->mailer));
  }
  EXPECT_TRUE(packets_in(b->mailer.inbound()).empty());
  EXPECT_EQ(b->home.door.read(ad_file_name(3)), ads_b);
  EXPECT_EQ(a->home.door.read(kMessageFile), mail_a);
  EXPECT_EQ(b->home.door.read(kMessageFile), mail_b);
  EXPECT_EQ(a->home.door.size(ad_file_name(3)), static_cast<int64_t>(kAdRecordSize));
}

TEST_F(NetExchangeTest, KilledBetweenPacketAndDatabaseLeavesOneCopyAfterTheRerun) {
  place_oak_table();
  // The export killed once its packet is written, before the database
  // records it; then the import on B killed once the ad is in the file,
  // before the database records that.
  const auto kill_at = [](const char* point) {
    return NetHooks{[point](std::string_view at) {
      if (at == point) end_child_now(9);
    }};
  };
  const NetHooks export_kill = kill_at("packet written");
  EXPECT_EQ(wait_child(start_child([&] { return a->net(&export_kill); })), 9);
  EXPECT_TRUE(packets_in(a->mailer.outbound()).empty()) << "the mailer saw a packet too early";
  ASSERT_EQ(a->net(), kUtilityDone) << ::testing::PrintToString(a->utility.diagnostics);
  ASSERT_EQ(packets_in(a->mailer.outbound()).size(), 1u);
  poll_and_wait(*b);

  const NetHooks import_kill = kill_at("records written");
  EXPECT_EQ(wait_child(start_child([&] { return b->net(&import_kill); })), 9);
  ASSERT_EQ(ads_of(b->home.door, 3).size(), 1u);
  ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);
  ASSERT_EQ(a->net(), kUtilityDone);
  ASSERT_TRUE(a->mailer.poll(b->mailer));
  ASSERT_EQ(b->net(), kUtilityDone);
  EXPECT_EQ(ads_of(b->home.door, 3).size(), 1u);
}

}  // namespace
}  // namespace zobek::test

namespace zobek::test {
namespace {

// Two boards set up together export in the same second, packets of the
// same size, and both reach the hub's real binkd: no name is taken for
// one the hub already has.
TEST(NetHubTest, TwoBoardsExportingInTheSameSecondBothReachTheHub) {
  if (binkd_program().empty()) GTEST_SKIP() << "binkd is not installed";
  TempDir root;
  BinkdBoard hub(root.path() + "/hub", "2:250/1");
  std::vector<std::unique_ptr<Board>> boards;
  for (const char* address : {"2:250/2", "2:250/3"}) {
    boards.push_back(std::make_unique<Board>(root, std::string("b") + address[6], address));
    hub.link(boards.back()->mailer, "linkpw");
    boards.back()->mailer.link(hub, "linkpw");
    boards.back()->write_settings("2:250/1");
  }
  ASSERT_TRUE(hub.serve()) << hub.log();
  for (auto& b : boards) {
    // The same seller and title: ads, and so packets, of the same size;
    // both utilities' clocks stand at the same second.
    AdRecord ad;
    ad.seller = "JOHN DOE";
    ad.date = "20261220";
    ad.title = "Oak table";
    b->home.door.write(ad_file_name(3), stored(ad));
    ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);
  }
  const std::vector<std::string> first = packets_in(boards[0]->mailer.outbound());
  const std::vector<std::string> second = packets_in(boards[1]->mailer.outbound());
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  EXPECT_EQ(root.size("b2/outbound/" + first[0]), root.size("b3/outbound/" + second[0]));
  for (auto& b : boards) ASSERT_TRUE(b->mailer.poll(hub)) << b->mailer.log();
  for (int waited = 0; packets_in(hub.inbound()).size() < 2 && waited < 10000; waited += 20) {
    sleep_real_ms(20);
  }
  EXPECT_EQ(packets_in(hub.inbound()).size(), 2u) << hub.log();
}

}  // namespace
}  // namespace zobek::test
