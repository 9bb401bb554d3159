// SPDX-License-Identifier: GPL-2.0-or-later
// The export: ads placed, edited and deleted here go out once each under
// their network ids, also when the compaction has moved them; messages for
// far sellers go out as netmail and count as read; the mailer's busy flag
// holds the export back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "shared/records.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/screen_assert.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"

namespace zobek::test {
namespace {

// Returns the stored bytes of one ad, so a test builds a whole ad file by joining results with +;
// the record at index n then starts at byte n * kAdRecordSize. The date, price and description are
// the same each time, so two ads differ just in seller, title or phone.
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

// Three runs over one ad file: the first sends all ads of this board, the second sends nothing,
// and the third sends one edit and one deletion under the ids given in the first.
TEST(NetExportTest, NewEditedAndDeletedAdsGoOutOnceEachUnderTheirIds) {
  NetBoard b;
  // Records 0 to 2 belong to callers here. The seller of record 3 carries a board address, which
  // marks the ad as a far one, so three of the four go out.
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
    // The second node leaves out the net it shares with the first: "250/1 2" stands for 250/1 and
    // 250/2, the hub and this board.
    EXPECT_EQ(s.text.seen_by, std::vector<std::string>{"250/1 2"});
    // Ids are collected in record order, so ids[1] is the lamp's and ids[2] the desk's when the
    // third run is checked.
    ids.push_back(s.note.net_id);
    msgids.push_back(*kludge_value(s.text, "MSGID"));
  }
  EXPECT_EQ(first[1].message.from, "ANN LEE");
  EXPECT_EQ(first[1].message.subject, "Lamp");
  // The flow file is named after the uplink in hex: net 250 is 00fa and node 1 is 0001. A leading
  // ^ asks the mailer to delete the packet once it is sent.
  EXPECT_EQ(b.mail.read("out/00fa0001.flo").substr(0, 1), "^");
  EXPECT_FALSE(b.mail.exists("out/00fa0001.bsy"));

  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty()) << "nothing changed, nothing sent";

  std::string file = b.home.door.read(ad_file_name(3));
  // Overwrites exactly record 1, the lamp, so the length of the file and the places of the other
  // ads stay as they were.
  file.replace(kAdRecordSize, kAdRecordSize, ad_record("ANN LEE", "Brass lamp"));
  // Sets the deleted mark of record 2, the desk, and leaves the rest of its bytes alone, as the
  // record itself stays in the file until a compaction.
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

// Matching ads by position alone would go wrong here: record 0 would look like the bike renamed to
// a lamp, and the desk would seem to be gone. The export has to send nothing for the lamp, a
// replacement for the desk and a withdrawal for the bike.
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
  // The desk now differs from what was exported in both place and title, yet it must keep its id.
  file.replace(kAdRecordSize, kAdRecordSize, ad_record("JOHN DOE", "Oak desk"));
  b.home.door.write(ad_file_name(3), file);

  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u);
  EXPECT_EQ(packets[0][0].note.kind, NoteKind::kReplace);
  EXPECT_EQ(packets[0][0].note.net_id, desk);
  EXPECT_EQ(packets[0][0].note.title, "Oak desk");
  // No record with a deleted mark is left for the bike; its absence from the file is the sole sign
  // that it has to be withdrawn.
  EXPECT_EQ(packets[0][1].note.kind, NoteKind::kWithdraw);
  EXPECT_EQ(packets[0][1].note.net_id, bike);
  EXPECT_TRUE(b.log.has("(gone from AD03.dat)"));
}

TEST(NetExportTest, MessagesForFarSellersGoAsNetmailAndCountAsRead) {
  NetBoard b;
  b.write_settings({"share_phone = yes"});
  // Starting from all zeros proves that the flags found set at the end were set by the export.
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
  // The address 2:250/1.4 is split: zone, net and node go into the message's destination and INTL,
  // which names the destination before the origin, while the point number 4 travels in TOPT.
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
  // The flag numbers count from 1 and the bytes of the file from 0, hence the - 1.
  EXPECT_EQ(flags[kMessFlag - 1], 1);
  EXPECT_EQ(flags[kMessNameFlag - 1], 1);
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty());
}

TEST(NetExportTest, TheMailersBusyFlagHoldsTheExportBackButNotTheImport) {
  NetBoard b;
  b.home.door.write(ad_file_name(3), ad_record("JOHN DOE", "Bike"));
  // Plays a mailer in the middle of a session. The content is compared after the run, so a flag
  // that was rewritten would be noticed as well as one that was removed.
  b.mail.write("out/00fa0001.bsy", "4242\n");
  b.drop("1.pkt",
         packet_of({far_ad("2:250/1 1", ad_note("2:250/1 00000001", "Lamp", "CATEGORY 4"))}));
  // The busy status tells of the export alone: the waiting packet was still imported in this same
  // run, as the ad in category 4 shows.
  EXPECT_EQ(b.net(), kUtilityBusy);
  EXPECT_TRUE(take_packets(b).empty());
  EXPECT_EQ(b.mail.read("out/00fa0001.bsy"), "4242\n") << "the mailer's flag is the mailer's";
  EXPECT_EQ(b.ads(4).size(), 1u);
  b.mail.remove("out/00fa0001.bsy");
  EXPECT_EQ(b.net(), kUtilityDone);
  // The held ad goes out on the next run, so a run that finds the mailer busy loses nothing.
  EXPECT_EQ(take_packets(b).size(), 1u);
}

// A seller renews his ad at the door's log-on notice (R): its date becomes
// today and nothing else changes. The next export sends it as a
// replacement under its network id, also when a compaction moved it
// meanwhile and its seller placed another ad since, never as a withdrawal
// and a new ad.
TEST(NetExportTest, ARenewedAdGoesOutAsAReplacementOfItself) {
  NetBoard b;
  const auto dated = [](const std::string& seller, const std::string& title,
                        const std::string& date) {
    std::string r = ad_record(seller, title);
    r.replace(kAdDateOffset + 1, 8, date);
    return r;
  };
  b.home.door.write(ad_file_name(3), dated("ANN LEE", "Gone", "20261215") +
                                         dated("JOHN DOE", "Old sofa", "20261123"));
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u);
  const std::string sofa_id = packets[0][1].note.net_id;
  // Another ad of his, placed and sent today.
  std::string file = b.home.door.read(ad_file_name(3));
  file += dated("JOHN DOE", "Oak desk", "20261221");
  b.home.door.write(ad_file_name(3), file);
  ASSERT_EQ(b.net(), kUtilityDone);
  ASSERT_EQ(take_packets(b).size(), 1u);

  // At the door: the notice tells him the sofa goes in a few days; R keeps
  // it.
  VirtualScreen notice;
  b.home.caller().snapshot(&notice).type("R").type("\r").type("Q");
  b.home.run();
  EXPECT_SCREEN(notice, 43, 12, "R Old sofa");
  // The first ad deleted and compacted away: the others move down by one.
  b.home.door.write(ad_file_name(3), b.home.door.read(ad_file_name(3)).substr(kAdRecordSize));
  ASSERT_EQ(ads_in(b.home.door.read(ad_file_name(3)))[0].date, "20261221");

  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u);
  EXPECT_EQ(packets[0][0].note.kind, NoteKind::kReplace);
  EXPECT_EQ(packets[0][0].note.net_id, sofa_id);
  EXPECT_EQ(packets[0][0].note.date, "20261221");
  EXPECT_EQ(packets[0][0].note.title, "Old sofa");
  EXPECT_EQ(packets[0][1].note.kind, NoteKind::kWithdraw);
  EXPECT_NE(packets[0][1].note.net_id, sofa_id);

  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty()) << "the replacement goes once";
}

}  // namespace
}  // namespace zobek::test

namespace zobek::test {
namespace {

// A ZOBEKNET.DB as the first version of the exchange left it, with the
// ads given; written with SQLite itself, as that version wrote it.
void write_first_version_state(const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>& ads) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE ads(net_id TEXT PRIMARY KEY, home INTEGER NOT NULL, category INTEGER NOT NULL,
  record_no INTEGER NOT NULL, seller BLOB NOT NULL, date BLOB NOT NULL, digest INTEGER NOT NULL,
  withdrawn INTEGER NOT NULL, version INTEGER NOT NULL);
CREATE INDEX ads_by_place ON ads(category, record_no);
CREATE TABLE seen(msgid BLOB PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE writes(id INTEGER PRIMARY KEY, net_id TEXT NOT NULL, category INTEGER NOT NULL,
  record_no INTEGER NOT NULL, bytes BLOB NOT NULL);
CREATE TABLE deliveries(id INTEGER PRIMARY KEY, bytes BLOB NOT NULL);
CREATE TABLE marks(id INTEGER PRIMARY KEY, record_no INTEGER NOT NULL, digest INTEGER NOT NULL);
CREATE TABLE packets(name TEXT PRIMARY KEY);
CREATE TABLE names(name BLOB PRIMARY KEY) WITHOUT ROWID;
INSERT INTO meta VALUES('version', 1), ('serial', 500);
)";
  for (size_t i = 0; i < ads.size(); ++i) {
    const AdRecord ad = ads_in(ads[i].second)[0];
    const uint64_t digest = ad_digest(reinterpret_cast<const uint8_t*>(ads[i].second.data()));
    sql += "INSERT INTO ads VALUES('" + ads[i].first + "', 1, 3, " + std::to_string(i) + ", '" +
           ad.seller + "', '" + ad.date + "', " + std::to_string(static_cast<int64_t>(digest)) +
           ", 0, 0);\n";
  }
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int64_t schema_version(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  int64_t version = -1;
  sqlite3_exec(
      db, "SELECT value FROM meta WHERE key = 'version'",
      [](void* out, int, char** values, char**) {
        *static_cast<int64_t*>(out) = std::stoll(values[0]);
        return 0;
      },
      &version, nullptr);
  sqlite3_close(db);
  return version;
}

TEST(NetExportTest, ADatabaseOfTheFirstVersionIsBroughtUpToDateAtItsFirstRun) {
  NetBoard b(true);
  const std::string bike = ad_record("JOHN DOE", "Bike"), lamp = ad_record("JOHN DOE", "Lamp");
  b.home.door.write(ad_file_name(3), bike + lamp);
  const std::string db = b.home.door.file(kNetStateFile);
  write_first_version_state(db, {{"2:250/2 00000100", bike}, {"2:250/2 00000101", lamp}});

  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  EXPECT_EQ(schema_version(db), 2);
  EXPECT_TRUE(take_packets(b).empty()) << "nothing changed: nothing sent, no request either";

  // The first ad compacted away, the second edited: the ids it had before.
  b.home.door.write(ad_file_name(3), ad_record("JOHN DOE", "Brass lamp"));
  ASSERT_EQ(b.net(), kUtilityDone);
  const std::vector<std::vector<Sent>> packets = take_packets(b);
  ASSERT_EQ(packets.size(), 1u);
  std::vector<std::string> sent;
  for (const Sent& s : packets[0]) {
    sent.push_back(std::string(s.note.kind == NoteKind::kReplace ? "REPLACE " : "WITHDRAW ") +
                   s.note.net_id);
    const std::string msgid = *kludge_value(s.text, "MSGID");
    EXPECT_GT(std::stoul(msgid.substr(msgid.find(' ') + 1), nullptr, 16), 500u)
        << "the numbers go on from the old database's";
  }
  EXPECT_EQ(sent,
            (std::vector<std::string>{"REPLACE 2:250/2 00000101", "WITHDRAW 2:250/2 00000100"}));

  // A database of a later version is left alone.
  b.home.door.remove(kNetStateFile);
  write_first_version_state(db, {});
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  sqlite3_exec(raw, "UPDATE meta SET value = 9 WHERE key = 'version'", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  EXPECT_EQ(b.net(), kUtilityFileError);
  EXPECT_EQ(schema_version(db), 9);
}

}  // namespace
}  // namespace zobek::test
