// SPDX-License-Identifier: GPL-2.0-or-later
// Boards of one network behind a hub, all on real binkd mailers on
// loopback, the hub tossing the ads area with real crashmail: a forged
// withdrawal and a forged replacement injected at the hub by a third node
// are refused on every board while the home board's own edit is taken; a
// board that joins late gets every live ad of the others after one mail
// cycle, each once; and the thread of an ad (its replacement answering its
// first message) reads back from the messages the hub stored.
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
#include "tests/harness/recording_log.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/net_job.h"

namespace zobek::test {
namespace {

constexpr const char* kHubAddress = "2:250/1";

// The files binkd delivered into a folder (eight characters, a dot).
int delivered_in(const std::string& folder) {
  std::vector<std::string> names;
  posix_file_system().list_dir(folder, &names);
  int n = 0;
  for (const std::string& name : names) n += name.find('.') == 8 ? 1 : 0;
  return n;
}

// binkd renames a received file into place as its session ends; the poll's
// end on the calling side may come a moment earlier.
bool wait_for(const std::string& folder, int count) {
  for (int waited = 0; waited < 10000; waited += 20) {
    if (delivered_in(folder) >= count) return true;
    sleep_real_ms(20);
  }
  return false;
}

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  posix_file_system().list_dir(folder, &names);
  return names;
}

// Whether the outbound holds something for the node whose file names start
// with base ("00fa0002"): a packet of its own or a file list that names one.
bool holds_for(const std::string& outbound, const std::string& base) {
  for (const char* ext : {".out", ".cut", ".flo", ".clo"}) {
    auto file =
        posix_file_system().open_existing(outbound + "/" + base + ext, FileSystem::Access::kRead);
    if (file != nullptr && file->size() > 0) return true;
  }
  return false;
}

struct Board {
  Board(const TempDir& root, const std::string& name, const std::string& address)
      : mailer(root.file(name), address) {
    home.door.write_lines(
        "ZOBEKNET.CFG",
        {"address = " + address, "uplink = " + std::string(kHubAddress), "password = Zobek1",
         "outbound = " + mailer.outbound(), "inbound = " + mailer.inbound(), "share_phone = yes"});
  }
  // A run a quarter of an hour after the last one, as from cron.
  int net() {
    utility.clock.advance(15 * 60 * 1000);
    UtilityOptions options;
    options.job = UtilityJob::kNet;
    return run_net(utility, home.door.dir(), options, log, nullptr);
  }
  std::vector<std::string> live_titles(int category) const {
    std::vector<std::string> out;
    for (const AdRecord& ad : ads_in(home.door.read(ad_file_name(category)))) {
      if (ad.deleted == 0) out.push_back(ad.title + " by " + ad.seller);
    }
    return out;
  }
  std::string base() const {
    char buf[9];
    const FtnAddress a = *parse_ftn_address(mailer.address());
    std::snprintf(buf, sizeof buf, "%04x%04x", a.net, a.node);
    return buf;
  }

  DoorRun home;
  BinkdBoard mailer;
  FakePlatform utility;
  RecordingLog log;
};

class NetBoardsBehindAHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (binkd_program().empty() || crashmail_program().empty()) {
      GTEST_SKIP() << "binkd or crashmail is not installed (scripts/test.sh installs them)";
    }
    hub = std::make_unique<BinkdBoard>(root.file("hub"), kHubAddress);
    for (const char* address : {"2:250/2", "2:250/3", "2:250/4"}) {
      boards.push_back(
          std::make_unique<Board>(root, "b" + std::string(address).substr(6), address));
      Board& b = *boards.back();
      hub->link(b.mailer, "SESSION");
      b.mailer.link(*hub, "SESSION");
    }
    link_at_hub({"2:250/2", "2:250/3", "2:250/9"});
    ASSERT_TRUE(hub->serve()) << hub->log();
    for (auto& b : boards) ASSERT_TRUE(b->mailer.serve()) << b->mailer.log();
  }

  // One mail cycle of the boards given: each runs zobekutl --net and calls
  // the hub, the hub tosses, each calls again and runs zobekutl --net.
  void cycle(const std::vector<Board*>& on) {
    int sent = delivered_in(hub->inbound());
    for (Board* b : on) {
      ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);
      const bool has = holds_for(b->mailer.outbound(), "00fa0001");
      ASSERT_TRUE(b->mailer.poll(*hub)) << b->mailer.log();
      if (has) {
        ASSERT_TRUE(wait_for(hub->inbound(), ++sent))
            << sent << " " << ::testing::PrintToString(listing(hub->inbound()));
      }
    }
    toss();
    for (Board* b : on) {
      const bool has = holds_for(hub->outbound(), b->base());
      const int before = delivered_in(b->mailer.inbound());
      ASSERT_TRUE(b->mailer.poll(*hub)) << b->mailer.log();
      if (has) ASSERT_TRUE(wait_for(b->mailer.inbound(), before + 1)) << b->mailer.log();
      ASSERT_EQ(b->net(), kUtilityDone) << ::testing::PrintToString(b->utility.diagnostics);
    }
  }
  void toss() { ASSERT_TRUE(hub_cm->toss()) << hub_cm->log(); }

  // The hub's tosser, with the ads area linked to these boards.
  void link_at_hub(const std::vector<std::string>& links) {
    hub_cm = std::make_unique<CrashmailSystem>(root.file("hub/cm"), kHubAddress, hub->inbound(),
                                               hub->outbound());
    for (const std::string& address : links) {
      hub_cm->node(address, "", "ZOBEK1");
      hub_cm->route(address + ".*", address);
    }
    hub_cm->echo("ZOBEK_ADS", true, links);
  }

  void place(Board& b, const std::string& seller, const std::string& title) {
    const std::string name = ad_file_name(3);
    const std::string old = b.home.door.exists(name) ? b.home.door.read(name) : "";
    b.home.door.write(name, old + same_day_ad(title, seller));
  }

  TempDir root;
  std::unique_ptr<BinkdBoard> hub;
  std::unique_ptr<CrashmailSystem> hub_cm;
  std::vector<std::unique_ptr<Board>> boards;
};

TEST_F(NetBoardsBehindAHubTest, ForgeriesAreRefusedEverywhereAndALateBoardGetsTheWholeMarket) {
  Board& a = *boards[0];
  Board& b = *boards[1];
  Board& c = *boards[2];
  place(a, "JOHN DOE", "Bike");
  place(a, "JOHN DOE", "Lamp");
  place(b, "ANN LEE", "Desk");
  cycle({&a, &b});
  cycle({&a, &b});  // each answers the other's first request
  EXPECT_EQ(b.live_titles(3),
            (std::vector<std::string>{"Desk by ANN LEE", "Bike by JOHN DOE@2:250/2",
                                      "Lamp by JOHN DOE@2:250/2"}));
  EXPECT_EQ(a.live_titles(3), (std::vector<std::string>{"Bike by JOHN DOE", "Lamp by JOHN DOE",
                                                        "Desk by ANN LEE@2:250/3"}))
      << "a resent ad is taken without a second copy";

  // The ids of A's ads, from B's log.
  std::string bike_id, lamp_id;
  for (const std::string& e : b.log.events) {
    const size_t at = e.find("net: ad imported 2:250/2 ");
    if (at == std::string::npos) continue;
    const std::string id = e.substr(at + 17, 16);
    (e.find("\"Bike\"") != std::string::npos ? bike_id : lamp_id) = id;
  }
  ASSERT_FALSE(bike_id.empty());
  ASSERT_FALSE(lamp_id.empty());

  // 2:250/9 forges, through the hub, a withdrawal of the bike under its own
  // MSGID and a replacement of the lamp under A's MSGID and its own Origin
  // line; A edits the lamp for real.
  AdNote withdraw;
  withdraw.kind = NoteKind::kWithdraw;
  withdraw.net_id = bike_id;
  AdNote rogue = ad_note(lamp_id, "Lamp", "CATEGORY 3", NoteKind::kReplace);
  rogue.phone = "555-6666";
  std::vector<PackedMessage> forged = {far_ad("2:250/9 7f000001", withdraw, "ROGUE"),
                                       far_ad("2:250/2 7f000002", rogue, "ROGUE")};
  forged[1].text += " * Origin: Rogue (2:250/9)\r";
  for (PackedMessage& m : forged) {
    m.origin = {2, 250, 9, 0};
    m.destination = {2, 250, 1, 0};
    m.text += "SEEN-BY: 250/1 9\r\001PATH: 250/9\r";
  }
  root.write("hub/inbound/7f000001.pkt",
             packet_of(forged, "ZOBEK1", {2, 250, 9, 0}, {2, 250, 1, 0}));
  std::string file = a.home.door.read(ad_file_name(3));
  AdRecord lamp = ads_in(file.substr(kAdRecordSize, kAdRecordSize))[0];
  lamp.price = "12";
  file.replace(kAdRecordSize, kAdRecordSize, stored(lamp));
  a.home.door.write(ad_file_name(3), file);
  cycle({&a, &b});
  const std::vector<AdRecord> on_b = ads_in(b.home.door.read(ad_file_name(3)));
  ASSERT_EQ(on_b.size(), 3u);
  EXPECT_EQ(on_b[1].deleted, 0) << "the bike is still for sale";
  EXPECT_EQ(on_b[2].price, "12") << "the home board's own edit is taken";
  EXPECT_EQ(on_b[2].seller, "JOHN DOE@2:250/2");
  EXPECT_EQ(on_b[2].phone, "") << "not the forger's phone";
  EXPECT_TRUE(b.log.has("2 refused")) << ::testing::PrintToString(b.log.events);
  EXPECT_TRUE(b.log.has("net: a message from 2:250/9 about the ad " + bike_id + " refused"));
  EXPECT_EQ(a.live_titles(3).size(), 3u) << "A's own ads stand";

  // C joins: after one cycle of its own and one of the others, it has every
  // live ad once.
  link_at_hub({"2:250/2", "2:250/3", "2:250/9", "2:250/4"});
  cycle({&c});
  cycle({&a, &b});
  cycle({&a, &b, &c});
  EXPECT_EQ(c.live_titles(3),
            (std::vector<std::string>{"Bike by JOHN DOE@2:250/2", "Lamp by JOHN DOE@2:250/2",
                                      "Desk by ANN LEE@2:250/3"}))
      << ::testing::PrintToString(c.log.events);
  EXPECT_EQ(ads_in(c.home.door.read(ad_file_name(3)))[1].price, "12");
  EXPECT_EQ(b.live_titles(3).size(), 3u) << "the others take the resends without a copy";

  // The thread of the lamp in the hub's message base: its replacement
  // answers its first message.
  std::string first_msgid;
  bool replied = false;
  for (const std::string& text : hub_cm->stored("ZOBEK_ADS")) {
    if (text.find("ZOBEK: AD " + lamp_id) != std::string::npos) {
      const size_t at = text.find("MSGID: ");
      first_msgid = text.substr(at + 7, text.find('\r', at) - at - 7);
    }
  }
  ASSERT_FALSE(first_msgid.empty()) << ::testing::PrintToString(hub_cm->stored("ZOBEK_ADS"));
  for (const std::string& text : hub_cm->stored("ZOBEK_ADS")) {
    if (text.find("ZOBEK: REPLACE " + lamp_id) != std::string::npos &&
        text.find("MSGID: 2:250/2 ") != std::string::npos) {
      replied = replied || text.find("REPLY: " + first_msgid) != std::string::npos;
    }
  }
  EXPECT_TRUE(replied);
}

}  // namespace
}  // namespace zobek::test

namespace zobek::test {
namespace {

TEST_F(NetBoardsBehindAHubTest, ASysopLimitsForgetsAndIgnoresNodesOverTheHub) {
  Board& a = *boards[0];
  Board& b = *boards[1];
  for (const char* title : {"Bike", "Lamp", "Desk"}) place(a, "JOHN DOE", title);
  b.home.door.write_lines("ZOBEKNET.CFG", {"address = 2:250/3", "uplink = 2:250/1",
                                           "password = Zobek1", "outbound = " + b.mailer.outbound(),
                                           "inbound = " + b.mailer.inbound(), "max_far_ads = 2"});
  cycle({&a, &b});
  EXPECT_EQ(b.live_titles(3),
            (std::vector<std::string>{"Bike by JOHN DOE@2:250/2", "Lamp by JOHN DOE@2:250/2"}));
  EXPECT_TRUE(b.log.has("net: far ads of 2:250/2 refused: it has 2 live ads here already"));

  // B's sysop forgets A: its ads go, and its edits are heard no more.
  UtilityOptions options;
  options.job = UtilityJob::kNet;
  options.forget_node = "2:250/2";
  ASSERT_EQ(run_net(b.utility, b.home.door.dir(), options, b.log, nullptr), kUtilityDone);
  EXPECT_TRUE(b.live_titles(3).empty());
  place(a, "JOHN DOE", "Chair");
  cycle({&a, &b});
  EXPECT_TRUE(b.live_titles(3).empty());
  EXPECT_TRUE(b.log.has("net: messages from 2:250/2 ignored: the node is shut out here"));

  // A's sysop shuts B out in ZOBEKNET.CFG: B's ad does not arrive.
  a.home.door.write_lines("ZOBEKNET.CFG",
                          {"address = 2:250/2", "uplink = 2:250/1", "password = Zobek1",
                           "outbound = " + a.mailer.outbound(), "inbound = " + a.mailer.inbound(),
                           "ignore_nodes = 2:250/3"});
  place(b, "ANN LEE", "Sofa");
  cycle({&a, &b});
  EXPECT_EQ(a.live_titles(3).size(), 4u) << "A's own four, nothing of B";
  EXPECT_TRUE(a.log.has("net: messages from 2:250/3 ignored"));
}

}  // namespace
}  // namespace zobek::test
