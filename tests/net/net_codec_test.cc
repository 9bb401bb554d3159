// SPDX-License-Identifier: GPL-2.0-or-later
// The codecs of the exchange on tables of cases: addresses, packet headers
// of type 2 and 2+ (zones, points), packed messages cut short or over-long,
// control lines, and the ZOBEK notes with what a far board may send wrong.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/text_field.h"
#include "tests/harness/temp_dir.h"
#include "utility/net/ftn_address.h"
#include "utility/net/message_text.h"
#include "utility/net/packet.h"
#include "utility/net/zobek_note.h"

namespace zobek::test {
namespace {

// Checks the exchange's codecs in two ways: what a writer produces goes back through its reader
// and must come out the same, and input damaged in one place must be refused, cut or flagged.
// Addresses come first because packet headers, control lines and net ids are built on them;
// packets, message text and ZOBEK notes follow. The helpers header(), message(),
// two_message_packet() and ad_text() make sound input for the cases to alter. Several refusals are
// also checked by the reason left in why.
TEST(FtnAddressTest, ParsesOnlyWholeAddresses) {
  struct Case {
    const char* text;
    std::optional<FtnAddress> want;
  };
  // Zone 0 and net 0 are refused but node 0 is a valid address, and 65535 is the largest number.
  // Anything after the address refuses the whole text: a dot without a point, a blank, a domain.
  const Case cases[] = {
      {"2:250/1", FtnAddress{2, 250, 1, 0}},
      {"2:250/1.7", FtnAddress{2, 250, 1, 7}},
      {"65535:65535/65535.65535", FtnAddress{65535, 65535, 65535, 65535}},
      {"1:2/0", FtnAddress{1, 2, 0, 0}},
      {"65536:1/1", std::nullopt},
      {"0:250/1", std::nullopt},
      {"2:0/1", std::nullopt},
      {"2:250", std::nullopt},
      {"2:250/1.", std::nullopt},
      {"2:250/1 ", std::nullopt},
      {"2:250/1@fidonet", std::nullopt},
      {"2:250/-1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<FtnAddress> got = parse_ftn_address(c.text);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.want);
      EXPECT_EQ(got->text(), c.text);
    }
  }
}

TEST(FtnAddressTest, FarNamesKeepTheAddressWholeAndCutTheName) {
  const FtnAddress a{2, 250, 1, 0};
  EXPECT_EQ(far_name_text("JOHN DOE", a, 40), "JOHN DOE@2:250/1");
  const std::string long_name(38, 'N');
  // "@2:250/1" takes 8 of the 40 characters, so 32 of the 38 letters stay.
  EXPECT_EQ(far_name_text(long_name, a, 40), std::string(32, 'N') + "@2:250/1");
  const FtnAddress wide{65535, 65535, 65535, 65535};
  // The longest address has 23 characters, 24 with the @, and leaves 40 - 24 = 16 for the name,
  // which is where substr begins.
  EXPECT_EQ(far_name_text(long_name, wide, 40).size(), 40u);
  EXPECT_EQ(far_name_text(long_name, wide, 40).substr(16), "@65535:65535/65535.65535");

  // The split is at the last @, so a name may contain one itself. Without an address behind it, or
  // without a name before it, there is no far name.
  const std::optional<FarName> far = parse_far_name("ANN@LEE@2:250/1.3");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->name, "ANN@LEE");
  EXPECT_EQ(far->address, (FtnAddress{2, 250, 1, 3}));
  EXPECT_FALSE(parse_far_name("JOHN DOE"));
  EXPECT_FALSE(parse_far_name("JOHN@HOME"));
  EXPECT_FALSE(parse_far_name("@2:250/1"));
}

PacketHeader header(FtnAddress from, FtnAddress to, const char* password = "secret") {
  PacketHeader h;
  h.origin = from;
  h.destination = to;
  h.time.date = CivilDate{2026, 12, 21};
  h.time.hour = 9;
  h.time.minute = 30;
  h.password = password;
  return h;
}

TEST(PacketHeaderTest, TypeTwoPlusCarriesZonesAndPointsAndTypeTwoOnlyZones) {
  struct Case {
    const char* name;
    FtnAddress from, to;
    bool strip_capability;  // an old type 2 writer: no capability word
    FtnAddress want_from, want_to;
  };
  // The last case uses no points, since a plain type 2 header would not bring them back.
  const Case cases[] = {
      {"nodes", {2, 250, 1, 0}, {2, 250, 2, 0}, false, {2, 250, 1, 0}, {2, 250, 2, 0}},
      {"zones", {1, 100, 5, 0}, {3, 633, 7, 0}, false, {1, 100, 5, 0}, {3, 633, 7, 0}},
      {"from a point", {2, 250, 1, 4}, {2, 250, 2, 0}, false, {2, 250, 1, 4}, {2, 250, 2, 0}},
      {"to a point", {2, 250, 1, 0}, {2, 250, 2, 9}, false, {2, 250, 1, 0}, {2, 250, 2, 9}},
      {"type 2", {2, 250, 1, 0}, {2, 250, 2, 0}, true, {2, 250, 1, 0}, {2, 250, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = encode_packet_header(header(c.from, c.to));
    ASSERT_EQ(bytes.size(), kPacketHeaderSize);
    // Six letters and two NULs fill the eight-byte field; the explicit length keeps the NULs of
    // the literal in the string.
    EXPECT_EQ(bytes.substr(26, 8), std::string("SECRET\0\0", 8));
    EXPECT_EQ(get_le16(reinterpret_cast<const uint8_t*>(bytes.data()) + 4), 2026);
    // Months are stored from 0, so December is 11 here and 12 again after decoding.
    EXPECT_EQ(get_le16(reinterpret_cast<const uint8_t*>(bytes.data()) + 6), 11);  // December
    // Clearing bytes 40 to 45 takes out the capability word and its copy; the zones must still be
    // found elsewhere in the header.
    if (c.strip_capability) bytes.replace(40, 6, std::string(6, '\0'));
    PacketHeader got;
    std::string why;
    ASSERT_TRUE(decode_packet_header(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     &got, &why))
        << why;
    EXPECT_EQ(got.type2plus, !c.strip_capability);
    EXPECT_EQ(got.origin, c.want_from);
    EXPECT_EQ(got.destination, c.want_to);
    EXPECT_EQ(got.password, "SECRET");
    EXPECT_EQ(got.time.date.month, 12);
  }
}

TEST(PacketHeaderTest, RefusesWhatIsNoTypeTwoHeader) {
  std::string why;
  PacketHeader got;
  const std::string good = encode_packet_header(header({2, 250, 1, 0}, {2, 250, 2, 0}));
  EXPECT_FALSE(decode_packet_header(reinterpret_cast<const uint8_t*>(good.data()), 57, &got, &why));
  std::string other_type = good;
  other_type[18] = 3;
  EXPECT_FALSE(decode_packet_header(reinterpret_cast<const uint8_t*>(other_type.data()),
                                    other_type.size(), &got, &why));
  EXPECT_NE(why.find("type 3"), std::string::npos);
  // A capability word that does not match its swapped copy is no 2+ header.
  std::string odd = good;
  // Changing one of the two is enough, and the packet is still accepted as plain type 2 instead of
  // refused.
  odd[40] = 0x07;
  ASSERT_TRUE(
      decode_packet_header(reinterpret_cast<const uint8_t*>(odd.data()), odd.size(), &got, &why));
  EXPECT_FALSE(got.type2plus);
  // An eight-character password fills its field without a terminating NUL.
  std::string eight = encode_packet_header(header({2, 250, 1, 0}, {2, 250, 2, 0}, "abcdefgh"));
  ASSERT_TRUE(decode_packet_header(reinterpret_cast<const uint8_t*>(eight.data()), eight.size(),
                                   &got, &why));
  EXPECT_EQ(got.password, "ABCDEFGH");
}

// The date has 19 characters and a NUL, 20 bytes in the packet; the offsets of 14 + 20 further
// down rely on that and on "All" as the recipient.
PackedMessage message(const std::string& subject, const std::string& text) {
  PackedMessage m;
  m.origin = {2, 250, 1, 0};
  m.destination = {2, 250, 2, 0};
  m.date_time = "21 Dec 26  09:30:00";
  m.to = "All";
  m.from = "JOHN DOE";
  m.subject = subject;
  m.text = text;
  return m;
}

// A packet file in dir holding the header and the messages' bytes as given.
class PacketFile {
 public:
  explicit PacketFile(const std::string& bytes) {
    dir_.write("p.pkt", bytes);
    file_ = posix_file_system().open_existing(dir_.file("p.pkt"), FileSystem::Access::kRead);
  }
  File& file() { return *file_; }

 private:
  // Declared before file_, so the file is closed before the directory is removed.
  TempDir dir_;
  std::unique_ptr<File> file_;
};

std::string two_message_packet() {
  std::string bytes = encode_packet_header(header({2, 250, 1, 0}, {2, 250, 2, 0}));
  append_packed_message(&bytes, message("Oak table", "AREA:ZOBEK_ADS\rone\r"));
  append_packed_message(&bytes, message("Bike", "two\r"));
  bytes.append(2, '\0');
  return bytes;
}

// The whole packet is read once to the end, then each shorter length from 0 up is tried; a cut
// must give kBroken, never kEnd, or lost mail would pass for a complete packet.
TEST(PacketReaderTest, ReadsMessagesToTheEndAndEveryCutShortPacketIsBroken) {
  const std::string whole = two_message_packet();
  {
    PacketFile f(whole);
    PacketReader reader(f.file());
    PacketHeader h;
    std::string why;
    ASSERT_TRUE(reader.open(&h, &why));
    PackedMessage m;
    ASSERT_EQ(reader.next(&m, &why), PacketReader::Result::kMessage);
    EXPECT_EQ(m.subject, "Oak table");
    EXPECT_EQ(m.from, "JOHN DOE");
    EXPECT_EQ(m.date_time, "21 Dec 26  09:30:00");
    EXPECT_EQ(m.origin.net, 250);
    EXPECT_EQ(m.destination.node, 2);
    ASSERT_EQ(reader.next(&m, &why), PacketReader::Result::kMessage);
    EXPECT_EQ(m.text, "two\r");
    EXPECT_FALSE(m.over_long);
    EXPECT_EQ(reader.next(&m, &why), PacketReader::Result::kEnd);
  }
  // Cut at every length short of the whole: never read to its end.
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    PacketFile f(whole.substr(0, n));
    PacketReader reader(f.file());
    PacketHeader h;
    std::string why;
    if (!reader.open(&h, &why)) {
      // open() may fail just for a cut inside the header; once the header is whole, the damage has
      // to show in next().
      EXPECT_LT(n, kPacketHeaderSize);
      continue;
    }
    PackedMessage m;
    PacketReader::Result r;
    int messages = 0;
    while ((r = reader.next(&m, &why)) == PacketReader::Result::kMessage) ++messages;
    EXPECT_EQ(r, PacketReader::Result::kBroken);
    // Two messages can still be read when the cut falls in the closing NUL bytes, as with the last
    // one missing, but then the result is kBroken.
    EXPECT_LE(messages, 2);
    EXPECT_FALSE(why.empty());
  }
}

TEST(PacketReaderTest, OverLongFieldsAreFlaggedAndUnknownTypesBreakThePacket) {
  std::string bytes = encode_packet_header(header({2, 250, 1, 0}, {2, 250, 2, 0}));
  // Written by hand: the writer would cut these.
  std::string raw;
  append_packed_message(&raw, message("x", "text\r"));
  // The fixed part of a packed message is 14 bytes and the date 20, so the recipient begins at 34.
  const size_t to_at = 14 + 20;
  raw.replace(to_at, 3, std::string(50, 'T'));  // "All" becomes 50 characters
  bytes += raw;
  bytes += std::string("\x05\x00", 2);  // a message of type 5
  PacketFile f(bytes);
  PacketReader reader(f.file());
  PacketHeader h;
  std::string why;
  ASSERT_TRUE(reader.open(&h, &why));
  PackedMessage m;
  ASSERT_EQ(reader.next(&m, &why), PacketReader::Result::kMessage);
  EXPECT_TRUE(m.over_long);
  EXPECT_EQ(m.to, std::string(50, 'T'));
  EXPECT_EQ(reader.next(&m, &why), PacketReader::Result::kBroken);
  EXPECT_NE(why.find("type 5"), std::string::npos);
}

TEST(PacketWriterTest, CutsNamesAndSubjectAndDropsNulBytes) {
  std::string bytes;
  // Length 4 keeps the NUL inside the literal. It has to be dropped on writing, because a NUL ends
  // the text and the b would be read as part of the next message.
  PackedMessage m = message(std::string(80, 'S'), std::string("a\0b\r", 4));
  m.from = std::string(40, 'F');
  append_packed_message(&bytes, m);
  const std::string after_date = bytes.substr(14 + 20);
  EXPECT_EQ(after_date, "All" + std::string(1, '\0') + std::string(35, 'F') + std::string(1, '\0') +
                            std::string(71, 'S') + std::string(1, '\0') + "ab\r" +
                            std::string(1, '\0'));
}

TEST(MessageTextTest, SplitsAreaKludgesLinesAndSeenBy) {
  // A carriage return ends a line and a line feed is skipped; the blank after the area name goes,
  // the empty line after Hello stays. Kludges come back without their \x01.
  const FtnText t = parse_ftn_text(
      "AREA:ZOBEK_ADS \r\x01MSGID: 2:250/1 0000abcd\r\n\x01INTL 2:250/2 2:250/1\rHello\r\n"
      "\rSEEN-BY: 250/1 2\r\x01PATH: 250/1\r");
  EXPECT_EQ(t.area, "ZOBEK_ADS");
  EXPECT_EQ(t.kludges, (std::vector<std::string>{"MSGID: 2:250/1 0000abcd", "INTL 2:250/2 2:250/1",
                                                 "PATH: 250/1"}));
  EXPECT_EQ(t.lines, (std::vector<std::string>{"Hello", ""}));
  EXPECT_EQ(t.seen_by, (std::vector<std::string>{"250/1 2"}));
  EXPECT_EQ(kludge_value(t, "MSGID"), "2:250/1 0000abcd");
  EXPECT_EQ(kludge_value(t, "INTL"), "2:250/2 2:250/1");
  EXPECT_FALSE(kludge_value(t, "MSG"));
  EXPECT_FALSE(kludge_value(t, "REPLY"));
  // AREA counts only as the first line: later it is text.
  EXPECT_EQ(parse_ftn_text("Hi\rAREA:X\r").area, "");
}

// A seller may type a line that looks like a control line; only the
// SEEN-BY lines at the end of the message are the network's.
TEST(MessageTextTest, SeenByLinesThatTextFollowsAreText) {
  // Between the last two SEEN-BY lines stands just a PATH kludge, so both count as the network's;
  // Six chairs follows the first two, so 1/1 and 2/2 stay in the text at their place.
  const FtnText t = parse_ftn_text(
      "Solid oak\rSEEN-BY: 1/1\rSEEN-BY: 2/2\r\rSix chairs\r * Origin: X (2:250/1)\r"
      "SEEN-BY: 250/1\r\x01PATH: 250/1\rSEEN-BY: 250/2\r");
  EXPECT_EQ(t.lines, (std::vector<std::string>{"Solid oak", "SEEN-BY: 1/1", "SEEN-BY: 2/2", "",
                                               "Six chairs", " * Origin: X (2:250/1)"}));
  EXPECT_EQ(t.seen_by, (std::vector<std::string>{"250/1", "250/2"}));
}

TEST(MessageTextTest, EchomailTrailerListsBothBoardsAndCutsTheOrigin) {
  const std::vector<std::string> t =
      echomail_trailer("ZOBEK", std::string(100, 'o'), {2, 250, 1, 0}, {2, 251, 5, 0});
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], "--- ZOBEK");
  // The origin line is held to 79 characters by cutting the text, so the 10 characters of the
  // address at its end stay whole.
  EXPECT_EQ(t[1].size(), 79u);
  EXPECT_EQ(t[1].substr(t[1].size() - 10), " (2:250/1)");
  EXPECT_EQ(t[2], "SEEN-BY: 250/1 251/5");
  EXPECT_EQ(t[3], "\x01PATH: 250/1");
  // Nodes are sorted, a net is written once for its nodes, and the point of 2:250/3.2 does not
  // appear: 250/1 3.
  EXPECT_EQ(echomail_trailer("Z", "o", {2, 250, 3, 2}, {2, 250, 1, 0})[2], "SEEN-BY: 250/1 3");
}

// An ad's text as a far board would send it, with the ZOBEK line given.
FtnText ad_text(const std::string& zobek, std::vector<std::string> lines = {}) {
  // An empty list stands for a sound body: labels, a blank line, six text lines of which three are
  // empty, and the tear line. Cases that damage the control line can then leave the body out.
  if (lines.empty()) {
    lines = {"Category: Bikes",
             "Price:    $$25",
             "Extra:    RED",
             "Phone:    555-1234",
             "Placed:   12/21/2026",
             "",
             "one",
             "two",
             "",
             "",
             "",
             "six",
             "",
             "--- ZOBEK"};
  }
  return parse_ftn_text(build_ftn_text("ZOBEK_ADS", {"MSGID: 2:250/1 00000001", zobek}, lines));
}

TEST(ZobekNoteTest, ReadsWhatTheWriterWrites) {
  AdNote note;
  note.kind = NoteKind::kReplace;
  note.net_id = "2:250/1.3 0000beef";
  note.date = "20261221";
  // The category stands last in the control line, so it may contain blanks.
  note.category = "FOR SALE - BIKES & PARTS";
  note.title = "Red bike";
  note.price = "25";
  note.extra = "X1";
  note.lines = {"Fast", "", "@X0Ccolour", "", "", "last"};
  const FtnText text = parse_ftn_text(build_ftn_text("A", {note_kludge(note)}, note_body(note)));
  std::string why;
  const std::optional<AdNote> got = read_note(text, note.title, &why);
  ASSERT_TRUE(got) << why;
  EXPECT_EQ(got->kind, NoteKind::kReplace);
  EXPECT_EQ(got->net_id, note.net_id);
  EXPECT_EQ(got->date, note.date);
  EXPECT_EQ(got->category, note.category);
  EXPECT_EQ(got->price, "25");
  EXPECT_EQ(got->extra, "X1");
  EXPECT_EQ(got->phone, "") << "no phone shared: the seller is reached by message";
  EXPECT_EQ(got->lines, note.lines);

  AdNote mail;
  mail.kind = NoteKind::kMessage;
  mail.date = "20261220";
  mail.price = "25";
  mail.phone = "555-0000";
  mail.lines = {"Still for sale?", "", "", "", "", ""};
  const FtnText mail_text =
      parse_ftn_text(build_ftn_text("", {note_kludge(mail)}, note_body(mail)));
  const std::optional<AdNote> got_mail = read_note(mail_text, "Red bike", &why);
  ASSERT_TRUE(got_mail) << why;
  EXPECT_EQ(got_mail->phone, "555-0000");
  EXPECT_EQ(got_mail->lines[0], "Still for sale?");
  EXPECT_EQ(got_mail->title, "Red bike");
}

TEST(ZobekNoteTest, FarTextIsCutAndCleanedAndDamageRefused) {
  std::string why;
  // Control characters go before the cut to 20: with the escape removed, "A [2Jvery long title" is
  // exactly 20 characters.
  const std::optional<AdNote> ad =
      read_note(ad_text("ZOBEK: AD 2:250/1 00000007 20261221 Bikes"),
                "A \x1b[2Jvery long title indeed, longer than twenty", &why);
  ASSERT_TRUE(ad) << why;
  EXPECT_EQ(ad->title, "A [2Jvery long title");
  EXPECT_EQ(ad->price, "$25") << "one $ is the label's";
  EXPECT_EQ(ad->phone, "555-1234");
  EXPECT_EQ(ad->lines[5], "six");

  // Price is cut to 10, extra to 5 and a text line to 60: the bell goes first, then xy and 58 z's
  // fit.
  std::vector<std::string> wide = {"Price:    $" + std::string(30, '9'),
                                   "Extra:    ABCDEFG",
                                   "",
                                   "x\x07y" + std::string(70, 'z'),
                                   "",
                                   "",
                                   "",
                                   "",
                                   ""};
  const std::optional<AdNote> cut =
      read_note(ad_text("ZOBEK: AD 2:250/1 7 20261221 Bikes", wide), "T", &why);
  ASSERT_TRUE(cut) << why;
  EXPECT_EQ(cut->price, std::string(10, '9'));
  EXPECT_EQ(cut->extra, "ABCDE");
  EXPECT_EQ(cut->lines[0], "xy" + std::string(58, 'z'));

  struct Bad {
    const char* zobek;
    const char* subject;
    std::vector<std::string> lines;
    const char* why;
  };
  // Each entry breaks one thing: 20261321 has month 13, 2026122 has seven digits, \x01\x02 leaves
  // an empty title after cleaning, and the short bodies have two text lines or one instead of six.
  const Bad bad[] = {
      {"ZOBEK: SELL 2:250/1 7 20261221 Bikes", "T", {}, "unknown"},
      {"ZOBEK: AD 2:250 7 20261221 Bikes", "T", {}, "network id"},
      {"ZOBEK: AD 2:250/1 xyz 20261221 Bikes", "T", {}, "network id"},
      {"ZOBEK: AD 2:250/1 7 2026122 Bikes", "T", {}, "date"},
      {"ZOBEK: AD 2:250/1 7 20261321 Bikes", "T", {}, "date"},
      {"ZOBEK: AD 2:250/1 7 20261221", "T", {}, "category"},
      {"ZOBEK: AD 2:250/1 7 20261221 Bikes", "\x01\x02", {}, "title"},
      {"ZOBEK: AD 2:250/1 7 20261221 Bikes", "T", {"Price: 1", "", "a", "b"}, "six lines"},
      {"ZOBEK: AD 2:250/1 7 20261221 Bikes", "T", {"Price: 1", "a"}, "six lines"},
      {"ZOBEKX: AD 2:250/1 7 20261221 Bikes", "T", {}, "no ZOBEK"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.zobek);
    // Emptied so that the reason of the case before cannot satisfy the find.
    why.clear();
    EXPECT_FALSE(read_note(ad_text(b.zobek, b.lines), b.subject, &why));
    EXPECT_NE(why.find(b.why), std::string::npos) << why;
  }
  // A withdrawal needs just the net id: no date, no category, and a body of one line will do.
  const std::optional<AdNote> gone =
      read_note(ad_text("ZOBEK: WITHDRAW 2:250/1 7", {"gone"}), "T", &why);
  ASSERT_TRUE(gone) << why;
  EXPECT_EQ(gone->kind, NoteKind::kWithdraw);
  EXPECT_EQ(gone->net_id, "2:250/1 7");
}

}  // namespace
}  // namespace zobek::test
