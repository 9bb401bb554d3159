// SPDX-License-Identifier: GPL-2.0-or-later
// Boards that join late get the whole market, a sysop can forget a node,
// and the messages thread in any reader: a new board asks at its first
// run, a far board's request is answered once a day with every live ad as
// a replacement, which a board that has the ad takes without a second copy;
// --forget deletes a node's ads through the door's stores and ignores it;
// REPLY and TZUTC lines tie replacements and withdrawals to the ad and a
// reply to the netmail it answers.
#include <gtest/gtest.h>

#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/thread_lines.h"

namespace zobek::test {
namespace {

std::vector<std::string> kinds_of(const std::vector<std::vector<Sent>>& packets) {
  std::vector<std::string> out;
  for (const auto& packet : packets) {
    for (const Sent& s : packet) {
      out.push_back(s.note.kind == NoteKind::kAsk        ? "ASK"
                    : s.note.kind == NoteKind::kAd       ? "AD " + s.note.title
                    : s.note.kind == NoteKind::kReplace  ? "REPLACE " + s.note.title
                    : s.note.kind == NoteKind::kWithdraw ? "WITHDRAW"
                                                         : "MESSAGE");
    }
  }
  return out;
}

PackedMessage ask_from(const std::string& msgid) {
  AdNote ask;
  ask.kind = NoteKind::kAsk;
  PackedMessage m = far_ad(msgid, ask);
  m.subject = "Every live ad, please";
  return m;
}

TEST(NetMarketTest, ANewBoardAsksAndEveryRequestIsAnsweredOnceADay) {
  NetBoard b(true);
  b.home.door.write(ad_file_name(3), same_day_ad("Bike") + same_day_ad("Lamp"));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(kinds_of(take_packets(b)), (std::vector<std::string>{"ASK", "AD Bike", "AD Lamp"}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty()) << "a board asks once";

  // Two far boards ask in one run: one resend, at the next run.
  b.drop("00000001.pkt", packet_of({ask_from("2:250/3 1"), ask_from("2:250/4 1")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(b.log.has("net: 2:250/3 asks for every live ad"));
  ASSERT_EQ(b.net(), kUtilityDone);
  std::vector<std::vector<Sent>> packets = take_packets(b);
  EXPECT_EQ(kinds_of(packets), (std::vector<std::string>{"REPLACE Bike", "REPLACE Lamp"}));
  EXPECT_TRUE(b.log.has("net: 2 live ads of this board sent again"));
  b.drop("00000002.pkt", packet_of({ask_from("2:250/3 2")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty()) << "one board answered once a day at most";
  EXPECT_TRUE(b.log.has("net: 2:250/3 asks for every live ad: it was answered today already"));
  b.platform.clock.start.date = CivilDate{2026, 12, 22};
  b.drop("00000003.pkt", packet_of({ask_from("2:250/3 3")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(kinds_of(take_packets(b)), (std::vector<std::string>{"REPLACE Bike", "REPLACE Lamp"}));

  // By hand: --resend and --ask-all, at once.
  UtilityOptions options;
  options.resend = true;
  options.ask_all = true;
  ASSERT_EQ(b.net_with(options), kUtilityDone);
  EXPECT_EQ(kinds_of(take_packets(b)),
            (std::vector<std::string>{"ASK", "REPLACE Bike", "REPLACE Lamp"}));

  // A deleted ad is not sent again; a request from a node shut out, or one
  // whose Origin line names another board than its MSGID, is not heard.
  std::string file = b.home.door.read(ad_file_name(3));
  file[kAdDeletedOffset] = 1;
  b.home.door.write(ad_file_name(3), file);
  b.write_settings({"ignore_nodes = 2:250/9"});
  PackedMessage in_anothers_name = ask_from("2:250/6 1");
  in_anothers_name.text += " * Origin: Elsewhere (2:250/7)\r";
  b.drop("00000004.pkt", packet_of({ask_from("2:250/9 1"), in_anothers_name}));
  b.platform.clock.start.date = CivilDate{2026, 12, 23};
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(kinds_of(take_packets(b)), (std::vector<std::string>{"WITHDRAW"}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty());
  EXPECT_TRUE(b.log.has("net: a request from 2:250/7 in the name of 2:250/6 refused"));
}

TEST(NetMarketTest, AResentAdIsTakenWithoutASecondCopy) {
  NetBoard b;
  const AdNote bike = ad_note("2:250/1 00000001", "Bike");
  AdNote again = bike;
  again.kind = NoteKind::kReplace;
  AdNote lamp = ad_note("2:250/1 00000002", "Lamp", "CATEGORY 3", NoteKind::kReplace);
  b.drop("00000001.pkt", packet_of({far_ad("2:250/1 10", bike)}));
  ASSERT_EQ(b.net(), kUtilityDone);
  b.drop("00000002.pkt", packet_of({far_ad("2:250/1 20", again), far_ad("2:250/1 21", lamp)}));
  ASSERT_EQ(b.net(), kUtilityDone);
  std::vector<std::string> titles;
  for (const AdRecord& ad : b.ads(3)) titles.push_back(ad.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Bike", "Lamp"}))
      << "the one this board has kept once, the one it missed taken";
}

TEST(NetMarketTest, AForgottenNodeLosesItsAdsHereAndIsHeardNoMore) {
  NetBoard b;
  b.home.door.write(kDeletionFlagsFile, std::string(kDeletionFlagsSize, '\0'));
  b.drop("00000001.pkt",
         packet_of({far_ad("2:250/9 1", ad_note("2:250/9 00000001", "Rogue one")),
                    far_ad("2:250/9 2", ad_note("2:250/9 00000002", "Rogue two", "CATEGORY 4")),
                    far_ad("2:250/1 3", ad_note("2:250/1 00000003", "Honest"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.ads(3).size(), 2u);

  UtilityOptions options;
  options.forget_node = "2:250/9";
  ASSERT_EQ(b.net_with(options), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(b.ads(3)[0].deleted, 1);
  EXPECT_EQ(b.ads(3)[1].deleted, 0) << "another home's ad stays";
  EXPECT_EQ(b.ads(4)[0].deleted, 1);
  const std::string flags = b.home.door.read(kDeletionFlagsFile);
  EXPECT_EQ(flags[2], 1) << "the compaction is told, as after a janitor's deletion";
  EXPECT_EQ(flags[3], 1);
  EXPECT_TRUE(
      b.log.has("net: far ad 2:250/9 00000001 deleted from CATEGORY 3: its board "
                "2:250/9 is forgotten"));
  EXPECT_TRUE(b.log.has("net: 2:250/9 forgotten: 2 ads deleted"));

  b.drop("00000002.pkt",
         packet_of({far_ad("2:250/9 4", ad_note("2:250/9 00000004", "Rogue again"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3).size(), 2u);
  EXPECT_TRUE(b.log.has("net: messages from 2:250/9 ignored"));

  options.forget_node = "2:250";
  EXPECT_EQ(b.net_with(options), kUtilityBadUsage);
  EXPECT_NE(b.platform.diagnostics.back().find("--forget: \"2:250\" is not an address"),
            std::string::npos);
}

TEST(NetMarketTest, AForgetKilledAfterItsDeletionsIsFinishedByTheNextRun) {
  NetBoard b;
  b.drop("00000001.pkt",
         packet_of({far_ad("2:250/9 1", ad_note("2:250/9 00000001", "Rogue one")),
                    far_ad("2:250/9 2", ad_note("2:250/9 00000002", "Rogue two"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  // Killed once the ads are marked deleted, before the database knows it.
  const NetHooks kill{[](std::string_view at) {
    if (at == "records written") end_child_now(9);
  }};
  UtilityOptions options;
  options.job = UtilityJob::kNet;
  options.forget_node = "2:250/9";
  EXPECT_EQ(wait_child(start_child(
                [&] { return run_net(b.platform, b.home.door.dir(), options, b.log, &kill); })),
            9);
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  for (const AdRecord& ad : b.ads(3)) EXPECT_EQ(ad.deleted, 1) << ad.title;
  b.drop("00000002.pkt",
         packet_of({far_ad("2:250/9 3", ad_note("2:250/9 00000001", "Rogue one again", "CATEGORY 3",
                                                NoteKind::kReplace))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3).size(), 2u);
  for (const AdRecord& ad : b.ads(3)) EXPECT_EQ(ad.deleted, 1) << "the node stays forgotten";
  EXPECT_TRUE(b.log.has("net: messages from 2:250/9 ignored"));
}

TEST(NetMarketTest, RepliesThreadToTheAdAndToTheNetmailTheyAnswer) {
  NetBoard b;
  b.platform.clock.start.utc_offset_minutes = -300;
  b.home.door.write(ad_file_name(3), same_day_ad("Bike"));
  ASSERT_EQ(b.net(), kUtilityDone);
  std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  const std::string first = *kludge_value(packets[0][0].text, "MSGID");
  EXPECT_EQ(kludge_value(packets[0][0].text, "REPLY"), std::nullopt);
  EXPECT_EQ(kludge_value(packets[0][0].text, "TZUTC"), "-0500");

  // Edited, then deleted: both answer the ad's first message.
  AdRecord ad = ads_in(same_day_ad("Bike"))[0];
  ad.price = "8";
  b.home.door.write(ad_file_name(3), stored(ad));
  ASSERT_EQ(b.net(), kUtilityDone);
  std::string file = b.home.door.read(ad_file_name(3));
  file[kAdDeletedOffset] = 1;
  b.home.door.write(ad_file_name(3), file);
  ASSERT_EQ(b.net(), kUtilityDone);
  std::vector<Sent> sent;
  for (const auto& packet : take_packets(b)) sent.insert(sent.end(), packet.begin(), packet.end());
  ASSERT_EQ(sent.size(), 2u);
  for (const Sent& s : sent) {
    EXPECT_EQ(kludge_value(s.text, "REPLY"), first);
    if (s.note.kind == NoteKind::kWithdraw) {
      EXPECT_EQ(s.text.lines[0],
                "This ad has been withdrawn by its seller or a janitor of its board.");
    } else {
      EXPECT_EQ(s.note.kind, NoteKind::kReplace);
    }
  }

  // A far caller writes; the seller answers: the answer replies to it.
  b.drop("00000001.pkt", packet_of({far_mail("2:250/5 77aa", "JOHN DOE", "BOB BLUE")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.messages().size(), 1u);
  MessageRecord answer;
  answer.recipient = "BOB BLUE@2:250/5";
  answer.sender = "JOHN DOE";
  answer.date = "20261221";
  answer.title = "Bike";
  b.home.door.write(kMessageFile, b.home.door.read(kMessageFile) + stored(answer));
  ASSERT_EQ(b.net(), kUtilityDone);
  packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 1u);
  EXPECT_EQ(kludge_value(packets[0][0].text, "REPLY"), "2:250/5 77aa");
  EXPECT_EQ(kludge_value(packets[0][0].text, "TZUTC"), "-0500");

  // A caller here writes to a far seller about his ad: the message answers
  // the ad's message.
  b.drop("00000002.pkt", packet_of({far_ad("2:250/1 5ea1", ad_note("2:250/1 00000007", "Sofa")),
                                    far_ad("2:250/1 5ea2", ad_note("2:250/1 00000008", "Rug"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  MessageRecord buyer;
  buyer.recipient = "ANN LEE@2:250/1";
  buyer.sender = "MARY ROE";
  buyer.date = "20261221";
  buyer.title = "Rug";
  b.home.door.write(kMessageFile, b.home.door.read(kMessageFile) + stored(buyer));
  ASSERT_EQ(b.net(), kUtilityDone);
  packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 1u);
  EXPECT_EQ(kludge_value(packets[0][0].text, "REPLY"), "2:250/1 5ea2");
}

TEST(NetMarketTest, AnAdGoneForItsAgeSaysSo) {
  NetBoard b;
  AdRecord old = ads_in(same_day_ad("Old bike"))[0];
  old.date = "20261122";  // live today, its last day
  b.home.door.write(ad_file_name(3), stored(old) + same_day_ad("Lamp"));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(take_packets(b)[0].size(), 2u);
  // A week later the nightly run dropped the old one; the lamp was deleted
  // and dropped.
  b.platform.clock.start.date = CivilDate{2026, 12, 28};
  b.home.door.write(ad_file_name(3), "");
  ASSERT_EQ(b.net(), kUtilityDone);
  const std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u);
  EXPECT_EQ(packets[0][0].text.lines[0], "This ad has been withdrawn by its board, for its age.");
  EXPECT_EQ(packets[0][1].text.lines[0],
            "This ad has been withdrawn by its seller or a janitor of its board.");
}

TEST(NetMarketTest, TzutcIsWrittenAsReadersReadIt) {
  struct Case {
    int minutes;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{{0, "TZUTC: 0000"},
                                         {60, "TZUTC: 0100"},
                                         {330, "TZUTC: 0530"},
                                         {-570, "TZUTC: -0930"},
                                         {840, "TZUTC: 1400"}}) {
    EXPECT_EQ(tzutc_kludge(c.minutes), c.line) << c.minutes;
  }
}

}  // namespace
}  // namespace zobek::test
