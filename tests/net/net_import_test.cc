// SPDX-License-Identifier: GPL-2.0-or-later
// The import of packets left in the inbound, on packets made by hand as far
// boards (or broken ones) send them: what becomes an ad or a message, what
// is skipped, counted or set aside in inbound/bad/, and what is never
// imported twice.
#include <gtest/gtest.h>

#include "shared/caller_file.h"
#include "shared/records.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/net/zip_bundle.h"

namespace zobek::test {
namespace {

TEST(NetImportTest, AdsAndMessagesLandAndTheRestIsSkippedOrCounted) {
  NetBoard b;
  AdNote long_seller = ad_note("2:250/1 00000002", "Lamp");
  AdNote own = ad_note("2:250/2 00000009", "Our own");
  AdNote damaged = ad_note("2:250/1 00000003", "Broken");
  damaged.date = "2026";
  b.drop("00000001.pkt",
         packet_of({far_ad("2:250/1 a1", ad_note("2:250/1 00000001", "Red bike", "category 3")),
                    far_ad("2:250/1 a1", ad_note("2:250/1 00000001", "Red bike again")),
                    far_ad("2:250/1 a2", long_seller, std::string(35, 'L')),
                    far_ad("2:250/1 a3", damaged), far_ad("2:250/2 a4", own),
                    far_ad("2:250/1 a5", ad_note("2:250/1 00000005", "Boat", "BOATS")),
                    far_mail("2:250/5 b1", "MARY ROE", "BOB BLUE")}));
  EXPECT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);

  const std::vector<AdRecord> ads = b.ads(3);
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].seller, "ANN LEE@2:250/1");
  EXPECT_EQ(ads[0].title, "Red bike");
  EXPECT_EQ(ads[0].date, "20261220");
  EXPECT_EQ(ads[0].phone, "555-1234");
  EXPECT_EQ(ads[0].description[5], "line six");
  EXPECT_EQ(ads[1].seller, std::string(32, 'L') + "@2:250/1");
  const std::vector<MessageRecord> mail = b.messages();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].recipient, "MARY ROE");
  EXPECT_EQ(mail[0].sender, "BOB BLUE@2:250/5");
  EXPECT_EQ(mail[0].title, "Red bike");
  EXPECT_EQ(mail[0].lines[0], "Is it sold?");
  EXPECT_EQ(b.home.door.read(kMessageNameFile).substr(1, 8), "MARY ROE");
  EXPECT_FALSE(b.mail.exists("in/00000001.pkt")) << "a packet read whole leaves the inbound";
  EXPECT_TRUE(b.log.has("received 2 new ads"));
  EXPECT_TRUE(b.log.has("1 message (2 seen before, 1 damaged"));
  EXPECT_TRUE(b.log.has("net: packet 00000001.pkt read from 2:250/1"));
  EXPECT_TRUE(b.log.has("net: ad imported 2:250/1 00000001 \"Red bike\" into CATEGORY 3"));
  EXPECT_TRUE(b.log.has("net: netmail delivered to MARY ROE from BOB BLUE@2:250/5"));
  EXPECT_TRUE(b.log.has("damaged message"));

  // The same packet once more: nothing new.
  b.drop("00000002.pkt", packet_of({far_ad("2:250/1 a1", ad_note("2:250/1 00000001", "Red bike")),
                                    far_mail("2:250/5 b1", "MARY ROE", "BOB BLUE")}));
  EXPECT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3).size(), 2u);
  EXPECT_EQ(b.messages().size(), 1u);
}

// Follows two ads through three packets. Neither a replacement nor a withdrawal may add or move a
// record, so the bike stays record 0 and the lamp record 1 throughout.
TEST(NetImportTest, ReplacementsRewriteInPlaceAndWithdrawalsDeleteAsTheDoorDoes) {
  NetBoard b;
  b.home.door.write("DELTRK.DAT", std::string(kDeletionFlagsSize, '\0'));
  b.drop("00000001.pkt", packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike")),
                                    far_ad("2:250/1 2", ad_note("2:250/1 00000002", "Lamp"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  // A replacement and then a withdrawal of the same ad within one packet,
  // and the replacement of the other.
  AdNote again = ad_note("2:250/1 00000002", "Lamp, brass", "CATEGORY 3", NoteKind::kReplace);
  again.price = "30";
  b.drop("00000002.pkt",
         packet_of({far_ad("2:250/1 3",
                           ad_note("2:250/1 00000001", "Bike!", "CATEGORY 3", NoteKind::kReplace)),
                    far_ad("2:250/1 4", ad_note("2:250/1 00000001", "", "", NoteKind::kWithdraw)),
                    far_ad("2:250/1 5", again)}));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  const std::vector<AdRecord> ads = b.ads(3);
  ASSERT_EQ(ads.size(), 2u);
  // Both messages about the bike took effect, in the order they stand in the packet: the new title
  // was written first, and the withdrawal then only marked the record, leaving its text in place.
  EXPECT_EQ(ads[0].title, "Bike!");
  EXPECT_EQ(ads[0].deleted, 1);
  EXPECT_EQ(ads[1].title, "Lamp, brass");
  EXPECT_EQ(ads[1].price, "30");
  EXPECT_EQ(ads[1].deleted, 0);
  // One byte for each category, counted from 0, so category 3 has its flag at index 2.
  EXPECT_EQ(b.home.door.read("DELTRK.DAT")[2], 1) << "the compaction learns of the deletion";

  // A janitor's deletion here stays when a replacement comes in.
  std::string file = b.home.door.read(ad_file_name(3));
  // Marks record 1, the lamp, as deleted behind the import's back, as a deletion made on this
  // board would.
  file[kAdRecordSize + kAdDeletedOffset] = 1;
  b.home.door.write(ad_file_name(3), file);
  b.drop("00000003.pkt",
         packet_of({far_ad("2:250/1 6", ad_note("2:250/1 00000002", "Lamp 3", "CATEGORY 3",
                                                NoteKind::kReplace))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3)[1].title, "Lamp 3");
  // The new text is taken over but the mark is not cleared, otherwise a far seller's edit would
  // undo the deletion made here.
  EXPECT_EQ(b.ads(3)[1].deleted, 1);
}

// Packets may be read in another order than they were sent. A replacement or withdrawal for an ad
// not yet known here must therefore be remembered, so that the original arriving later is not
// taken for a new ad.
TEST(NetImportTest, PacketsOutOfOrderNeitherBringBackAWithdrawnAdNorOldText) {
  NetBoard b;
  // Sent as AD (serial 1), REPLACE (3); read REPLACE first, then AD.
  AdNote replaced = ad_note("2:250/1 00000010", "New text", "CATEGORY 3", NoteKind::kReplace);
  b.drop("1.pkt", packet_of({far_ad("2:250/1 00000003", replaced)}));
  ASSERT_EQ(b.net(), kUtilityDone);
  b.drop("2.pkt", packet_of({far_ad("2:250/1 00000001", ad_note("2:250/1 00000010", "Old"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  // The replacement created the ad by itself, and the older original that followed neither added a
  // second record nor put its text back.
  ASSERT_EQ(b.ads(3).size(), 1u);
  EXPECT_EQ(b.ads(3)[0].title, "New text");
  // Sent as AD (5), WITHDRAW (6); read WITHDRAW first.
  b.drop("3.pkt", packet_of({far_ad("2:250/1 00000006",
                                    ad_note("2:250/1 00000020", "", "", NoteKind::kWithdraw))}));
  // Nothing is there to delete yet, but this run has to note the withdrawn id for the next packet
  // to be refused.
  ASSERT_EQ(b.net(), kUtilityDone);
  b.drop("4.pkt", packet_of({far_ad("2:250/1 00000005", ad_note("2:250/1 00000020", "Gone"))}));
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3).size(), 1u) << "a withdrawn ad never arrives";
}

TEST(NetImportTest, BadPacketsGoToBadWithAMessageAndNothingOfThemIsImported) {
  const std::string good = packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike"))});
  std::string truncated = good.substr(0, good.size() - 1);
  std::string not_type2 = good;
  not_type2[18] = 1;
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"wrong password",
       packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike"))}, "OTHER"),
       "wrong password"},
      {"no password", packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike"))}, ""),
       "wrong password"},
      {"truncated", truncated, "broken packet"},
      {"not type 2", not_type2, "not a type 2 packet"},
      {"text", "hello\r\n", "too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetBoard b;
    b.drop("0000abcd.PKT", c.bytes);
    EXPECT_EQ(b.net(), kUtilityDone);
    EXPECT_FALSE(b.home.door.exists(ad_file_name(3)));
    EXPECT_FALSE(b.mail.exists("in/0000abcd.PKT"));
    EXPECT_EQ(b.mail.read("in/bad/0000abcd.PKT"), c.bytes);
    ASSERT_EQ(b.platform.diagnostics.size(), 1u);
    EXPECT_NE(b.platform.diagnostics[0].find("0000abcd.PKT: "), std::string::npos);
    EXPECT_NE(b.platform.diagnostics[0].find(c.why), std::string::npos)
        << b.platform.diagnostics[0];
    EXPECT_TRUE(b.log.has("net: bad packet 0000abcd.PKT"));
  }
  // A name with control bytes (a far system chose it) is shown harmless.
  {
    NetBoard bad_name;
    bad_name.drop("\x1b[2Jx.pkt", "junk");
    EXPECT_EQ(bad_name.net(), kUtilityDone);
    ASSERT_EQ(bad_name.platform.diagnostics.size(), 1u);
    EXPECT_EQ(bad_name.platform.diagnostics[0].find('\x1b'), std::string::npos);
    EXPECT_NE(bad_name.platform.diagnostics[0].find("?[2Jx.pkt"), std::string::npos);
    EXPECT_EQ(bad_name.mail.read("in/bad/\x1b[2Jx.pkt"), "junk");
  }
  // The password's letter case does not count.
  NetBoard b;
  b.drop("1.pkt", packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike"))}, "zobek1"));
  EXPECT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.ads(3).size(), 1u);
  // A second bad packet of the same name keeps the first one in bad/.
  b.drop("x.pkt", "junk");
  EXPECT_EQ(b.net(), kUtilityDone);
  b.drop("x.pkt", "junk 2");
  EXPECT_EQ(b.net(), kUtilityDone);
  EXPECT_EQ(b.mail.read("in/bad/x.pkt"), "junk");
  EXPECT_EQ(b.mail.read("in/bad/x.pkt.1"), "junk 2");
}

// An ordinary message of another echo, as a tosser writes it.
PackedMessage other_echo(const std::string& msgid, const std::string& area = "OTHER_ECHO") {
  PackedMessage m;
  m.origin = kHub;
  m.destination = kBoard;
  m.date_time = "21 Dec 26  09:30:00";
  m.to = "All";
  m.from = "Pat Poster";
  m.subject = "Hello";
  m.text = build_ftn_text(area, {"MSGID: " + msgid},
                          {"Just saying hello.", "--- Reader", " * Origin: Elsewhere (2:250/9)"});
  return m;
}

// A netmail a person wrote in a message reader, with no ZOBEK line.
PackedMessage plain_netmail(const std::string& msgid, FtnAddress to) {
  PackedMessage m = far_mail(msgid, "SYSOP", "BOB BLUE", to);
  m.text = build_ftn_text("", {"INTL " + to.node_text() + " 2:250/5", "MSGID: " + msgid},
                          {"Hi sysop, how are you?"});
  return m;
}

// The packet as a tosser would get it: the same header and just these
// messages, byte for byte.
std::string only(const std::vector<PackedMessage>& messages) { return packet_of(messages); }

TEST(NetImportTest, MailThatIsNotZobeksIsKeptWholeForTheTosserAndNeverDeleted) {
  const PackedMessage echo = other_echo("2:250/9 e1");
  const PackedMessage transit = far_mail("2:250/5 t1", "MARY ROE", "BOB BLUE", {2, 250, 9, 0});
  const PackedMessage to_sysop = plain_netmail("2:250/5 s1", kBoard);
  const PackedMessage ad = far_ad("2:250/1 a1", ad_note("2:250/1 00000001", "Red bike"));
  PackedMessage chat = other_echo("2:250/9 c1", "ZOBEK_ADS");
  chat.subject = "Anyone selling a boat?";
  struct Case {
    const char* name;
    std::string packet;
    std::string kept;  // what foreign/ holds afterwards, by the packet's name
    bool imported;
  };
  const Case cases[] = {
      {"mixed", packet_of({echo, ad, transit, chat, to_sysop}), only({echo, transit, to_sysop}),
       true},
      {"nothing of ZOBEK's", packet_of({echo, to_sysop}), packet_of({echo, to_sysop}), false},
      {"from another link", packet_of({ad, echo}, "OTHERPW", {2, 250, 7, 0}),
       packet_of({ad, echo}, "OTHERPW", {2, 250, 7, 0}), false},
      {"for another address of the board", packet_of({ad}, "ZOBEK1", kHub, {2, 250, 3, 0}),
       packet_of({ad}, "ZOBEK1", kHub, {2, 250, 3, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetBoard b;
    b.drop("0000abcd.pkt", c.packet);
    EXPECT_EQ(b.net(), kUtilityNotice) << ::testing::PrintToString(b.platform.diagnostics);
    EXPECT_EQ(b.mail.read("in/foreign/0000abcd.pkt"), c.kept);
    EXPECT_FALSE(b.mail.exists("in/0000abcd.pkt"));
    EXPECT_EQ(b.ads(3).size(), c.imported ? 1u : 0u);
    ASSERT_FALSE(b.platform.diagnostics.empty());
    EXPECT_NE(b.platform.diagnostics.back().find("kept for the tosser as " +
                                                 b.mail.file("in/foreign/0000abcd.pkt")),
              std::string::npos)
        << b.platform.diagnostics.back();
    EXPECT_TRUE(b.log.has("net: mail that is not ZOBEK's kept: "));
    EXPECT_TRUE(b.messages().empty()) << "a person's netmail is no message of the door";
    // The same packet again (a run killed before it removed the packet):
    // kept once, nothing imported twice.
    b.drop("0000abcd.pkt", c.packet);
    EXPECT_EQ(b.net(), kUtilityNotice);
    EXPECT_EQ(b.mail.read("in/foreign/0000abcd.pkt"), c.kept);
    std::vector<std::string> names;
    posix_file_system().list_dir(b.mail.file("in/foreign"), &names);
    EXPECT_EQ(names.size(), 1u) << ::testing::PrintToString(names);
    EXPECT_EQ(b.ads(3).size(), c.imported ? 1u : 0u);
  }
  // A person posting in the area is named in the log and left out; a
  // different packet of a name already kept is kept under a name of its own.
  NetBoard b;
  b.drop("1.pkt", packet_of({chat, ad}));
  EXPECT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(
      b.log.has("net: a message in ZOBEK_ADS that is no ad left out: from Pat Poster to "
                "All about \"Anyone selling a boat?\" (2:250/9 c1)"));
  EXPECT_TRUE(b.log.has("1 no ads"));
  b.drop("2.pkt", packet_of({echo}));
  EXPECT_EQ(b.net(), kUtilityNotice);
  b.drop("2.pkt", packet_of({to_sysop}));
  EXPECT_EQ(b.net(), kUtilityNotice);
  std::vector<std::string> names;
  posix_file_system().list_dir(b.mail.file("in/foreign"), &names);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(b.mail.read("in/foreign/2.pkt"), packet_of({echo}));
}

// A zip bundle holding the packet, as a hub sends it.
std::string bundle_of(const std::string& packet) {
  TempDir tmp;
  tmp.write("6b3a2e8f.pkt", packet);
  auto out = posix_file_system().create_truncated(tmp.file("b.su0"));
  FileFailure failure;
  EXPECT_TRUE(write_zip_bundle(posix_file_system(), tmp.file("6b3a2e8f.pkt"), "6b3a2e8f.pkt", *out,
                               tmp.file("b.su0"), &failure))
      << failure.text();
  out.reset();
  return tmp.read("b.su0");
}

TEST(NetImportTest, BundlesAreUnpackedReadAndRemovedOnlyOnceAllOfThemIsIn) {
  const PackedMessage ad = far_ad("2:250/1 a1", ad_note("2:250/1 00000001", "Red bike"));
  const PackedMessage echo = other_echo("2:250/9 e1");
  struct Case {
    const char* name;  // every day and digit or letter of ARCmail
    std::string bytes;
    int status;
    size_t ads;
    bool bad;      // set aside in bad/
    bool foreign;  // something kept for the tosser
  };
  const Case cases[] = {
      {"0000fa00.su0", bundle_of(packet_of({ad})), kUtilityDone, 1, false, false},
      {"0000FA00.MO9", bundle_of(packet_of({ad})), kUtilityDone, 1, false, false},
      {"0000fa00.fra", bundle_of(packet_of({ad, echo})), kUtilityNotice, 1, false, true},
      {"0000fa00.we1", "PK\x03\x04 cut short", kUtilityDone, 0, true, false},
      {"0000fa00.th2", bundle_of("not a packet"), kUtilityDone, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetBoard b;
    b.drop(c.name, c.bytes);
    EXPECT_EQ(b.net(), c.status) << ::testing::PrintToString(b.platform.diagnostics);
    EXPECT_EQ(b.ads(3).size(), c.ads);
    EXPECT_FALSE(b.mail.exists(std::string("in/") + c.name));
    EXPECT_EQ(
        b.mail.exists(std::string("in/bad/") + c.name) || b.mail.exists("in/bad/6b3a2e8f.pkt"),
        c.bad);
    EXPECT_EQ(b.mail.is_folder("in/foreign"), c.foreign);
    if (c.bad) {
      ASSERT_FALSE(b.platform.diagnostics.empty());
      EXPECT_NE(b.platform.diagnostics[0].find(c.name[11] == '1' ? "not a readable zip bundle"
                                                                 : "not a packet"),
                std::string::npos)
          << b.platform.diagnostics[0];
    }
  }
  // A step that fails inside leaves the bundle for the next run, which
  // imports it once.
  NetBoard b;
  b.drop("0000fa00.sa0", bundle_of(packet_of({ad})));
  FaultyFileSystem faulty(posix_file_system());
  faulty.fail_call_on(ad_file_name(3), FsCall::kWrite, 1, Fault::kNoSpace);
  EXPECT_EQ(b.net_on(DoorDir(b.home.door.path(), &faulty)), kUtilityFileError);
  EXPECT_TRUE(b.mail.exists("in/0000fa00.sa0"));
  EXPECT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(b.ads(3).size(), 1u);
  EXPECT_FALSE(b.mail.exists("in/0000fa00.sa0"));
  EXPECT_FALSE(b.home.door.exists("NETBUNDLE.TMP/6b3a2e8f.pkt"));
}

TEST(NetImportTest, UnknownCategoriesGoWhereTheSysopSaysOrAreSkipped) {
  // The same packet is tried both ways: without the setting the ad is dropped with a log line,
  // with it the ad lands in category 7 and that line must be absent.
  for (bool set : {false, true}) {
    SCOPED_TRACE(set ? "unmatched_category set" : "not set");
    NetBoard b;
    if (set) b.write_settings({"unmatched_category = category 7"});
    b.drop("1.pkt", packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Boat", "BOATS"))}));
    EXPECT_EQ(b.net(), kUtilityDone);
    EXPECT_EQ(b.ads(7).size(), set ? 1u : 0u);
    EXPECT_EQ(b.log.has("skipped: no category \"BOATS\""), !set);
  }
}

// The packed message has room for 35 characters of a name, so a far board's reply to this seller
// arrives without the final "EIN". The import has to match the cut name to the seller it knows
// from the export and deliver under the full 38 characters.
TEST(NetImportTest, AReplyGoesToTheFullNameTheFarBoardHadToCut) {
  NetBoard b;
  const std::string name = "MAXIMILIAN ALEXANDER VON LONGNAMESTEIN";  // 38 characters
  AdRecord ad;
  ad.seller = name;
  ad.date = "20261220";
  ad.title = "Piano";
  b.home.door.write(ad_file_name(2), stored(ad));
  ASSERT_EQ(b.net(), kUtilityDone);  // exported: the board now knows its seller
  b.drop("1.pkt", packet_of({far_mail("2:250/5 1", name.substr(0, 35), "BOB")}));
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(b.messages().size(), 1u);
  EXPECT_EQ(b.messages()[0].recipient, name);
}

TEST(NetImportTest, AFailedWriteStopsWithStatusFourAndTheRerunImportsOnce) {
  const std::string packet = packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Bike")),
                                        far_mail("2:250/5 2", "MARY ROE", "BOB BLUE")});
  for (FsCall kind : {FsCall::kWrite, FsCall::kSync, FsCall::kUnlink}) {
    int64_t calls = 0;
    {
      NetBoard b;
      b.drop("1.pkt", packet);
      FaultyFileSystem counting(posix_file_system());
      ASSERT_EQ(b.net_on(DoorDir(b.home.door.path(), &counting)), kUtilityDone);
      calls = counting.calls(kind);
    }
    ASSERT_GT(calls, 1);
    for (int64_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(fs_call_name(kind)) + " " + std::to_string(n) + " of " +
                   std::to_string(calls) + " fails");
      NetBoard b;
      b.drop("1.pkt", packet);
      FaultyFileSystem faulty(posix_file_system());
      faulty.fail_call(kind, n, Fault::kShortWrite);
      const int status = b.net_on(DoorDir(b.home.door.path(), &faulty));
      if (status != kUtilityDone) {
        EXPECT_EQ(status, kUtilityFileError);
        ASSERT_FALSE(b.platform.diagnostics.empty());
        EXPECT_NE(b.platform.diagnostics.back().find("No space left on device"), std::string::npos)
            << b.platform.diagnostics.back();
      }
      EXPECT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
      EXPECT_EQ(b.ads(3).size(), 1u);
      EXPECT_EQ(b.messages().size(), 1u);
      EXPECT_FALSE(b.mail.exists("in/1.pkt"));
    }
  }
}

// A caller's saved search counts the far ads an import brought since his
// last visit, and his notice lists them as a view would.
TEST(NetImportTest, ImportedAdsShowOnTheNoticeOfASavedSearch) {
  NetBoard b;
  b.home.door.write(kCallerFile, caller_entry("JOHN DOE", "20261219", {saved_search(0, "lamp")}));
  b.drop(
      "00000001.pkt",
      packet_of({far_ad("2:250/1 a1", ad_note("2:250/1 00000001", "Brass lamp")),
                 far_ad("2:250/1 a2", ad_note("2:250/1 00000002", "Oak desk")),
                 far_ad("2:250/1 a3", ad_note("2:250/1 00000003", "LAMP SHADE", "CATEGORY 5"))}));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  ASSERT_EQ(b.ads(3).size(), 2u);

  VirtualScreen notice, list;
  b.home.caller().snapshot(&notice).type("1").snapshot(&list).type("C").type("Q").type("\r");
  b.home.caller().type("Q");
  b.home.run();
  EXPECT_SCREEN(notice, 43, 5, "1 lamp         All                2");
  EXPECT_SCREEN(list, 50, 3, "Brass lamp");
}

}  // namespace
}  // namespace zobek::test
