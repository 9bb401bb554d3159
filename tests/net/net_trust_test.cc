// SPDX-License-Identifier: GPL-2.0-or-later
// What this board takes from far boards: a message about an ad only from
// the ad's home board (its MSGID and its Origin line), nothing from a node
// the sysop shut out, at most max_far_ads live ads of one home, and dates
// within this board's calendar. The board's clock says 2026-12-21 and its
// categories keep ads 30 days.
#include <gtest/gtest.h>

#include "shared/records.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/far_gate.h"

namespace zobek::test {
namespace {

// A far ad as a board writes it whole, with its Origin line.
PackedMessage with_origin(PackedMessage m, const std::string& address) {
  m.text += " * Origin: A board (" + address + ")\r";
  return m;
}

TEST(NetTrustTest, OnlyTheHomeBoardChangesItsAd) {
  NetBoard b;
  b.drop("00000001.pkt",
         packet_of({with_origin(far_ad("2:250/1 10", ad_note("2:250/1 6b3a2b7b", "Red bike")),
                                "2:250/1")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.ads(3).size(), 1u);
  const std::string before = b.home.door.read(ad_file_name(3));

  // From a third node: its own MSGID, or the home's MSGID under its own
  // Origin line, withdrawing or rewriting the ad; all refused.
  AdNote rogue = ad_note("2:250/1 6b3a2b7b", "Red bike", "CATEGORY 3", NoteKind::kReplace);
  rogue.phone = "555-6666";
  const AdNote withdraw = ad_note("2:250/1 6b3a2b7b", "", "", NoteKind::kWithdraw);
  b.drop("00000002.pkt",
         packet_of({far_ad("2:250/9 20", withdraw),
                    with_origin(far_ad("2:250/9 21", rogue, "ROGUE"), "2:250/9"),
                    with_origin(far_ad("2:250/1 22", withdraw), "2:250/9"),
                    far_ad("2:250/1.5 23", rogue, "ROGUE"),
                    with_origin(far_ad("2:250/1 24", rogue, "ROGUE"), "ROGUE BBS")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.home.door.read(ad_file_name(3)), before) << "the ad is unchanged";
  EXPECT_TRUE(b.log.has("5 refused")) << ::testing::PrintToString(b.log.events);
  EXPECT_TRUE(
      b.log.has("net: a message from 2:250/9 about the ad 2:250/1 6b3a2b7b refused: "
                "only its home board speaks for it"));

  // The home board's own replacement and withdrawal are taken.
  AdNote real = ad_note("2:250/1 6b3a2b7b", "Red bike, cheaper", "CATEGORY 3", NoteKind::kReplace);
  b.drop("00000003.pkt", packet_of({with_origin(far_ad("2:250/1 30", real), "2:250/1@fidonet")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.ads(3).size(), 1u);
  EXPECT_EQ(b.ads(3)[0].title, "Red bike, cheaper");
  b.drop("00000004.pkt", packet_of({far_ad("2:250/1 31", withdraw)}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3)[0].deleted, 1);
}

TEST(NetTrustTest, NodesShutOutAndTheLimitOfOneHome) {
  NetBoard b;
  b.write_settings({"ignore_nodes = 2:251/*, 2:250/7 2:250/5", "max_far_ads = 2"});
  b.drop("00000001.pkt",
         packet_of({far_ad("2:251/3 1", ad_note("2:251/3 00000001", "Net 251 ad")),
                    far_ad("2:250/7 1", ad_note("2:250/7 00000001", "Node 7 ad")),
                    far_ad("2:250/7.2 1", ad_note("2:250/7.2 00000001", "Its point's ad")),
                    far_mail("2:250/5 2", "MARY ROE", "BOB BLUE"),
                    far_ad("2:250/1 1", ad_note("2:250/1 00000001", "One")),
                    far_ad("2:250/1 2", ad_note("2:250/1 00000002", "Two")),
                    far_ad("2:250/1 3", ad_note("2:250/1 00000003", "Three")),
                    far_ad("2:250/8 1", ad_note("2:250/8 00000001", "Other home"))}));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::vector<std::string> titles;
  for (const AdRecord& ad : b.ads(3)) titles.push_back(ad.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "Other home"}));
  EXPECT_TRUE(b.log.has("net: messages from 2:251/3 ignored: the node is shut out here"));
  EXPECT_TRUE(b.log.has("4 ignored")) << ::testing::PrintToString(b.log.events);
  EXPECT_TRUE(b.messages().empty());
  EXPECT_TRUE(b.log.has("net: far ads of 2:250/1 refused: it has 2 live ads here already"));

  // One withdrawn at home makes room for the next.
  b.drop("00000002.pkt",
         packet_of({far_ad("2:250/1 4", ad_note("2:250/1 00000001", "", "", NoteKind::kWithdraw)),
                    far_ad("2:250/1 5", ad_note("2:250/1 00000004", "Four"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  titles.clear();
  for (const AdRecord& ad : b.ads(3)) {
    if (ad.deleted == 0) titles.push_back(ad.title);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Two", "Other home", "Four"}))
      << ::testing::PrintToString(b.log.events);
}

TEST(NetTrustTest, FarDatesStayWithinThisBoardsCalendar) {
  struct Case {
    const char* date;
    const char* kept;  // "" when not imported
  };
  const std::vector<Case> cases = {
      {"29991231", "20261221"},                            // far ahead: today
      {"20261223", "20261221"},                            // two days ahead: today
      {"20261222", "20261222"},                            // a day ahead: a clock a little fast
      {"20261221", "20261221"}, {"20261122", "20261122"},  // 30 days old: its last day
      {"20261121", ""},                                    // past the 30 days here
      {"19991231", ""},
  };
  for (const Case& c : cases) {
    NetBoard b;
    AdNote note = ad_note("2:250/1 00000001", "Dated");
    note.date = c.date;
    b.drop("00000001.pkt", packet_of({far_ad("2:250/1 1", note)}));
    ASSERT_EQ(b.net(), kUtilityDone);
    const std::vector<AdRecord> ads = b.ads(3);
    if (std::string(c.kept).empty()) {
      EXPECT_TRUE(ads.empty()) << c.date;
      EXPECT_TRUE(b.log.has("past the day limit of CATEGORY 3")) << c.date;
    } else {
      ASSERT_EQ(ads.size(), 1u) << c.date;
      EXPECT_EQ(ads[0].date, c.kept) << c.date;
    }
  }
}

TEST(NetTrustTest, OriginLinesAndPatternsReadAsTossersWriteThem) {
  const auto origin_of = [](const std::string& line) {
    FtnText t;
    t.lines = {"text", "--- X", line};
    const auto a = origin_line_address(t);
    return a ? a->text() : "-";
  };
  EXPECT_EQ(origin_of(" * Origin: Board (name) (2:250/1)"), "2:250/1");
  EXPECT_EQ(origin_of(" * Origin: Board (2:250/1.4@fidonet)"), "2:250/1.4");
  EXPECT_EQ(origin_of(" * Origin: Board 2:250/1"), "-");
  EXPECT_EQ(origin_of(" * Origin: Board (two:250/1)"), "-");

  struct Case {
    const char* pattern;
    const char* address;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"2:250/*", "2:250/9", true},    {"2:250/*", "2:250/9.1", true},
      {"2:250/*", "2:251/9", false},   {"2:*", "2:999/999", true},
      {"2:*", "1:250/1", false},       {"2:250/9", "2:250/9.3", true},
      {"2:250/9.3", "2:250/9", false}, {"2:250/9.*", "2:250/9.3", true},
      {"2:250/9", "2:250/19", false},
  };
  for (const Case& c : cases) {
    const auto p = parse_node_pattern(c.pattern);
    ASSERT_TRUE(p) << c.pattern;
    EXPECT_EQ(p->matches(*parse_ftn_address(c.address)), c.matches)
        << c.pattern << " " << c.address;
  }
  for (const char* bad : {"2:250/*.1", "*", "2:250/", "2:*/1", "2:250/9.*.*"}) {
    EXPECT_FALSE(parse_node_pattern(bad)) << bad;
  }
}

}  // namespace
}  // namespace zobek::test
