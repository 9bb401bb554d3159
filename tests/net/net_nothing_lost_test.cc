// SPDX-License-Identifier: GPL-2.0-or-later
// Nothing from afar is thrown away: a damaged message is kept whole in
// damaged/ beside its packet, named in the log by its MSGID and subject; a
// name or subject longer than its width is cut as tossers cut it; netmail
// for no one here goes back to its sender.
#include <gtest/gtest.h>

#include "shared/records.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

TEST(NetNothingLostTest, ADamagedMessageIsKeptWholeAndJudgedAgainWhenItComesAgain) {
  NetBoard b;
  AdNote broken = ad_note("2:250/1 00000002", "Broken lamp");
  broken.date = "2026";
  const PackedMessage good = far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike"));
  const PackedMessage bad = far_ad("2:250/1 2", broken);
  const std::string packet = packet_of({good, bad});
  b.drop("0000abcd.pkt", packet);
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(b.ads(3).size(), 1u);
  EXPECT_EQ(b.mail.read("in/damaged/0000abcd.pkt"), packet_of({bad}));
  EXPECT_TRUE(
      b.log.has("kept in damaged/: a damaged date (MSGID \"2:250/1 2\", subject "
                "\"Broken lamp\")"))
      << ::testing::PrintToString(b.log.events);
  EXPECT_TRUE(b.log.has("net: 1 damaged message of 0000abcd.pkt kept as " +
                        b.mail.file("in/damaged/0000abcd.pkt")));

  // The packet read again (a run killed before it removed it): the good ad
  // is seen before, the damaged one judged again and kept once.
  b.drop("0000abcd.pkt", packet);
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.mail.read("in/damaged/0000abcd.pkt"), packet_of({bad}));
  EXPECT_FALSE(b.mail.exists("in/damaged/0000abcd.pkt.1"));
  EXPECT_EQ(b.ads(3).size(), 1u);
}

// A power cut at each file call while a packet with a damaged message is
// read, in the inbound (the packet's removal) and in damaged/ (the copy),
// then the next run: the damaged message is kept once, whole, and the good
// ad is imported once.
TEST(NetNothingLostTest, APowerCutWhileADamagedMessageIsKeptLosesNothing) {
  AdNote broken = ad_note("2:250/1 00000002", "Broken lamp");
  broken.date = "2026";
  const PackedMessage bad = far_ad("2:250/1 2", broken);
  const std::string packet =
      packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike")), bad});
  for (const char* folder : {"in", "in/damaged"}) {
    const auto lay_out = [&](NetBoard& b) {
      b.drop("0000abcd.pkt", packet);
      b.mail.make_folder("in/damaged");
    };
    int64_t total = 0;
    {
      NetBoard b;
      lay_out(b);
      FaultyFileSystem counting(posix_file_system());
      ASSERT_EQ(b.net_on(DoorDir(b.home.door.path(), &counting)), kUtilityDone);
      total = counting.calls(FsCall::kAny);
    }
    for (int64_t n = 1; n <= total + 1; ++n) {
      SCOPED_TRACE(std::string(folder) + ": power cut at call " + std::to_string(n) + " of " +
                   std::to_string(total));
      NetBoard b;
      lay_out(b);
      FaultyFileSystem faulty(posix_file_system());
      faulty.crash_at(b.mail.file(folder), n);
      b.net_on(DoorDir(b.home.door.path(), &faulty));
      faulty.lose_unsynced();
      ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
      EXPECT_EQ(b.mail.read("in/damaged/0000abcd.pkt"), packet_of({bad}));
      std::vector<std::string> kept;
      posix_file_system().list_dir(b.mail.file("in/damaged"), &kept);
      EXPECT_EQ(kept, std::vector<std::string>{"0000abcd.pkt"}) << "kept once";
      EXPECT_FALSE(b.mail.exists("in/0000abcd.pkt"));
      EXPECT_EQ(b.ads(3).size(), 1u);
    }
  }
}

TEST(NetNothingLostTest, OverLongNamesAndSubjectsAreCutNotRefused) {
  NetBoard b;
  PackedMessage ad = far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike"));
  ad.from = std::string(50, 'S');
  ad.subject = "Bike" + std::string(80, '!');
  PackedMessage mail = far_mail("2:250/5 2", "MARY ROE", std::string(40, 'B'));
  // Written by hand: the packet writer itself cuts to the widths.
  std::string bytes = packet_of({});
  bytes.resize(bytes.size() - 2);
  const auto append_raw = [&](const PackedMessage& m) {
    std::string one;
    PackedMessage cut = m;
    cut.to = "x";
    cut.from = "y";
    cut.subject = "z";
    append_packed_message(&one, cut);
    // The fixed part (34 bytes with the date), then the strings as they are.
    bytes += one.substr(0, 34) + m.to + '\0' + m.from + '\0' + m.subject + '\0' + m.text + '\0';
  };
  append_raw(ad);
  append_raw(mail);
  bytes.append(2, '\0');
  b.drop("00000001.pkt", bytes);
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  ASSERT_EQ(b.ads(3).size(), 1u);
  EXPECT_EQ(b.ads(3)[0].seller, std::string(32, 'S') + "@2:250/1");
  EXPECT_EQ(b.ads(3)[0].title, "Bike!!!!!!!!!!!!!!!!");
  ASSERT_EQ(b.messages().size(), 1u);
  EXPECT_EQ(b.messages()[0].sender, std::string(kMsgSenderWidth - 8, 'B') + "@2:250/5");
  EXPECT_FALSE(b.log.has("a damaged message"));
}

TEST(NetNothingLostTest, NetmailForNoOneHereGoesBackToItsSender) {
  NetBoard b;
  AdRecord ad;
  ad.seller = "ANN LEE";
  ad.date = "20261220";
  ad.title = "Lamp";
  b.home.door.write(ad_file_name(5), stored(ad));
  MessageRecord old;
  old.recipient = "PAT POST";
  old.sender = "BOB BLUE@2:250/5";
  old.date = "20261201";
  old.deleted = 1;
  b.home.door.write(kMessageFile, stored(old));
  ASSERT_EQ(b.net(), kUtilityDone);
  take_packets(b);
  b.drop("00000001.pkt", packet_of({far_mail("2:250/5 m1", "NOBODY HERE", "BOB BLUE"),
                                    far_mail("2:250/5 m2", "ANN LEE", "BOB BLUE"),
                                    far_mail("2:250/5 m3", "PAT POST", "BOB BLUE"),
                                    far_mail("2:250/5 m4", "Ann Lee", "BOB BLUE"),
                                    far_mail("2:250/5 m5", "pat post", "BOB BLUE")}));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::vector<std::string> delivered;
  for (const MessageRecord& m : b.messages()) {
    if (m.deleted == 0) delivered.push_back(m.recipient);
  }
  EXPECT_EQ(delivered,
            (std::vector<std::string>{"ANN LEE", "PAT POST", "ANN LEE", "pat post"}))
      << "a seller here and a caller with mail here get theirs, in any letter case (the "
         "door finds a recipient in any case)";
  EXPECT_TRUE(
      b.log.has("net: netmail for NOBODY HERE from BOB BLUE@2:250/5 goes back to its "
                "sender: no such caller on this board"));

  ASSERT_EQ(b.net(), kUtilityDone);
  const std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 1u);
  const Sent& back = packets[0][0];
  EXPECT_EQ(back.message.to, "BOB BLUE");
  EXPECT_EQ(back.message.attribute & kAttributePrivate, kAttributePrivate);
  EXPECT_EQ(kludge_value(back.text, "INTL"), "2:250/5 2:250/2");
  EXPECT_EQ(kludge_value(back.text, "REPLY"), "2:250/5 m1");
  EXPECT_EQ(kludge_value(back.text, "ZOBEK"), std::nullopt) << "a bounce is never bounced again";
  EXPECT_EQ(back.text.lines[0],
            "Your message to NOBODY HERE about \"Red bike\" was not delivered: no such caller on "
            "this board.");
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty()) << "sent back once";
}

}  // namespace
}  // namespace zobek::test
