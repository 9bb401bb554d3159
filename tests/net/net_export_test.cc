// The export: ads placed, edited and deleted here go out once each under
// their network ids, also when the compaction has moved them; messages for
// far sellers go out as netmail and count as read; the mailer's busy flag
// holds the export back.
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/records.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

std::string ad_record(const std::string& seller, const std::string& title,
                      const std::string& phone = "555-1234") {
  AdRecord ad;
  ad.seller = seller;
  ad.date = "20261220";
  ad.title = title;
  ad.phone = phone;
  ad.price = "10";
  ad.description[0] = "first line";
  return stored(ad);
}

struct Sent {
  PackedMessage message;
  FtnText text;
  AdNote note;
};

// Every packet in the outbound folder, oldest name first, each as the
// messages it holds; the packets are removed, as the mailer would.
std::vector<std::vector<Sent>> take_packets(NetBoard& b, PacketHeader* header = nullptr) {
  std::vector<std::string> entries, names;
  posix_file_system().list_dir(b.mail.file("out"), &entries);
  for (const std::string& n : entries) {
    if (n.size() > 4 && n.substr(n.size() - 4) == ".pkt") names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::vector<Sent>> out;
  for (const std::string& n : names) {
    auto file =
        posix_file_system().open_existing(b.mail.file("out/" + n), FileSystem::Access::kRead);
    PacketReader reader(*file);
    PacketHeader h;
    std::string why;
    EXPECT_TRUE(reader.open(&h, &why)) << why;
    if (header != nullptr) *header = h;
    std::vector<Sent> messages;
    Sent s;
    while (reader.next(&s.message, &why) == PacketReader::Result::kMessage) {
      s.text = parse_ftn_text(s.message.text);
      s.note = read_note(s.text, s.message.subject, &why).value_or(AdNote{});
      messages.push_back(s);
    }
    out.push_back(messages);
    b.mail.remove("out/" + n);
  }
  return out;
}

// The CP437 letters callers type go out as the CP437 bytes the CHRS line
// names, in the subject and the text alike, and read back unchanged.
TEST(NetExportTest, Cp437LettersGoOutAsTheirBytesUnderTheirCharset) {
  NetBoard b;
  AdRecord ad;
  ad.seller = "JOHN DOE";
  ad.date = "20261220";
  ad.title = "Caf\x82 M\x81ller";  // Café Müller
  ad.price =
      "\x9c"
      "40";                                           // £40
  ad.description[0] = "Z\x81rich, \xe1, \xab, \xe6";  // Zürich, ß, ½, µ
  b.home.door.write(ad_file_name(3), stored(ad));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 1u);
  const Sent& sent = packets[0][0];
  EXPECT_EQ(kludge_value(sent.text, "CHRS"), "CP437 2");
  EXPECT_EQ(sent.message.subject, ad.title);
  EXPECT_EQ(sent.note.title, ad.title);
  EXPECT_EQ(sent.note.price, ad.price);
  EXPECT_EQ(sent.note.lines[0], ad.description[0]);
}

TEST(NetExportTest, NewEditedAndDeletedAdsGoOutOnceEachUnderTheirIds) {
  NetBoard b;
  b.home.door.write(ad_file_name(3), ad_record("JOHN DOE", "Bike") + ad_record("ANN LEE", "Lamp") +
                                         ad_record("JOHN DOE", "Desk") +
                                         ad_record("FAR SELLER@2:250/9", "Not ours"));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  PacketHeader header;
  std::vector<std::vector<Sent>> packets = take_packets(b, &header);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(header.origin, kBoard);
  EXPECT_EQ(header.destination, kHub);
  EXPECT_EQ(header.password, "ZOBEK1");
  const std::vector<Sent>& first = packets[0];
  ASSERT_EQ(first.size(), 3u) << "a far ad is never sent on";
  std::vector<std::string> ids, msgids;
  for (const Sent& s : first) {
    EXPECT_EQ(s.note.kind, NoteKind::kAd);
    EXPECT_EQ(s.text.area, "ZOBEK_ADS");
    EXPECT_EQ(s.message.to, "All");
    EXPECT_EQ(kludge_value(s.text, "CHRS"), "CP437 2");
    EXPECT_EQ(s.note.category, "CATEGORY 3");
    EXPECT_EQ(s.note.phone, "") << "the phone stays home unless share_phone = yes";
    EXPECT_EQ(s.text.seen_by, std::vector<std::string>{"250/1 2"});
    ids.push_back(s.note.net_id);
    msgids.push_back(*kludge_value(s.text, "MSGID"));
  }
  EXPECT_EQ(first[1].message.from, "ANN LEE");
  EXPECT_EQ(first[1].message.subject, "Lamp");
  EXPECT_EQ(b.mail.read("out/00fa0001.flo").substr(0, 1), "^");
  EXPECT_FALSE(b.mail.exists("out/00fa0001.bsy"));

  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty()) << "nothing changed, nothing sent";

  std::string file = b.home.door.read(ad_file_name(3));
  file.replace(kAdRecordSize, kAdRecordSize, ad_record("ANN LEE", "Brass lamp"));
  file[2 * kAdRecordSize + kAdDeletedOffset] = 1;
  b.home.door.write(ad_file_name(3), file);
  ASSERT_EQ(b.net(), kUtilityDone);
  packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u);
  EXPECT_EQ(packets[0][0].note.kind, NoteKind::kReplace);
  EXPECT_EQ(packets[0][0].note.net_id, ids[1]);
  EXPECT_EQ(packets[0][0].note.title, "Brass lamp");
  EXPECT_EQ(packets[0][1].note.kind, NoteKind::kWithdraw);
  EXPECT_EQ(packets[0][1].note.net_id, ids[2]);
  for (const Sent& s : packets[0]) {
    EXPECT_EQ(std::count(msgids.begin(), msgids.end(), *kludge_value(s.text, "MSGID")), 0)
        << "every message has a fresh MSGID";
  }
}

// The export sends what the live rule calls live: an ad past its
// category's day limit, which the next compaction removes, never goes out.
TEST(NetExportTest, AnAdPastItsDayLimitIsNotSent) {
  NetBoard b;
  std::string old_ad = ad_record("JOHN DOE", "Old");
  old_ad.replace(kAdDateOffset + 1, 8, "20200101");  // years past the 30 days
  b.home.door.write(ad_file_name(3), old_ad + ad_record("ANN LEE", "Lamp"));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  const std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 1u);
  EXPECT_EQ(packets[0][0].message.subject, "Lamp");
}

TEST(NetExportTest, AfterACompactionTheIdsFollowTheMovedAds) {
  NetBoard b;
  b.home.door.write(ad_file_name(3), ad_record("JOHN DOE", "Bike") + ad_record("ANN LEE", "Lamp") +
                                         ad_record("JOHN DOE", "Desk"));
  ASSERT_EQ(b.net(), kUtilityDone);
  std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 3u);
  const std::string bike = packets[0][0].note.net_id, desk = packets[0][2].note.net_id;
  // The first ad deleted and compacted away: the others move down by one.
  // A compaction leaves the surviving records byte for byte and in their
  // order (its own tests hold it to that), so the file it leaves is the
  // other two records.
  std::string file = b.home.door.read(ad_file_name(3));
  b.home.door.write(ad_file_name(3), file.substr(kAdRecordSize));
  // Desk, now record 1, edited.
  file = b.home.door.read(ad_file_name(3));
  file.replace(kAdRecordSize, kAdRecordSize, ad_record("JOHN DOE", "Oak desk"));
  b.home.door.write(ad_file_name(3), file);

  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u);
  EXPECT_EQ(packets[0][0].note.kind, NoteKind::kReplace);
  EXPECT_EQ(packets[0][0].note.net_id, desk);
  EXPECT_EQ(packets[0][0].note.title, "Oak desk");
  EXPECT_EQ(packets[0][1].note.kind, NoteKind::kWithdraw);
  EXPECT_EQ(packets[0][1].note.net_id, bike);
  EXPECT_TRUE(b.log.has("(gone from AD03.dat)"));
}

TEST(NetExportTest, MessagesForFarSellersGoAsNetmailAndCountAsRead) {
  NetBoard b;
  b.write_settings({"share_phone = yes"});
  b.home.door.write(kDeletionFlagsFile, std::string(kDeletionFlagsSize, '\0'));
  auto message = [](const std::string& to) {
    MessageRecord m;
    m.recipient = to;
    m.sender = "MARY ROE";
    m.date = "20261221";
    m.title = "Bike";
    m.price = "10";
    m.phone = "555-0000";
    m.lines[0] = "Still for sale?";
    return stored(m);
  };
  b.home.door.write(kMessageFile, message("JOHN DOE@2:250/1.4") + message("ANN LEE"));
  ASSERT_EQ(b.net(), kUtilityDone);
  const std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 1u);
  const Sent& s = packets[0][0];
  EXPECT_EQ(s.message.to, "JOHN DOE");
  EXPECT_EQ(s.message.from, "MARY ROE");
  EXPECT_EQ(s.message.attribute & kAttributePrivate, kAttributePrivate);
  EXPECT_EQ(s.message.destination.node, 1);
  EXPECT_TRUE(s.text.area.empty());
  EXPECT_EQ(kludge_value(s.text, "INTL"), "2:250/1 2:250/2");
  EXPECT_EQ(kludge_value(s.text, "TOPT"), "4");
  EXPECT_EQ(s.note.kind, NoteKind::kMessage);
  EXPECT_EQ(s.note.phone, "555-0000");
  EXPECT_EQ(s.note.lines[0], "Still for sale?");
  const std::vector<MessageRecord> after = b.messages();
  EXPECT_EQ(after[0].deleted, 1);
  EXPECT_EQ(after[0].record_no, 0);
  EXPECT_EQ(after[1].deleted, 0) << "a message for a caller here stays for him";
  const std::string flags = b.home.door.read(kDeletionFlagsFile);
  EXPECT_EQ(flags[kMessFlag - 1], 1);
  EXPECT_EQ(flags[kMessNameFlag - 1], 1);
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty());
}

TEST(NetExportTest, TheMailersBusyFlagHoldsTheExportBackButNotTheImport) {
  NetBoard b;
  b.home.door.write(ad_file_name(3), ad_record("JOHN DOE", "Bike"));
  b.mail.write("out/00fa0001.bsy", "4242\n");
  b.drop("1.pkt",
         packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Lamp", "CATEGORY 4"))}));
  EXPECT_EQ(b.net(), kUtilityBusy);
  EXPECT_TRUE(take_packets(b).empty());
  EXPECT_EQ(b.mail.read("out/00fa0001.bsy"), "4242\n") << "the mailer's flag is the mailer's";
  EXPECT_EQ(b.ads(4).size(), 1u);
  b.mail.remove("out/00fa0001.bsy");
  EXPECT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(take_packets(b).size(), 1u);
}

}  // namespace
}  // namespace zobek::test
