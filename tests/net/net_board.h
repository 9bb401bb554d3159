// SPDX-License-Identifier: GPL-2.0-or-later
// One board for the tests of the exchange that need no mailer: a door
// directory (DoorRun's files), a folder with the mailer's inbound and
// outbound, ZOBEKNET.CFG for 2:250/2 with uplink 2:250/1, a fake platform
// for the utility, and packets made by hand as a far board would send them.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shared/records.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/recording_log.h"
#include "utility/common/utility_options.h"
#include "utility/net/message_text.h"
#include "utility/net/net_job.h"
#include "utility/net/net_state.h"
#include "utility/net/outbound.h"
#include "utility/net/packet.h"
#include "utility/net/zobek_note.h"

namespace zobek::test {

struct NetBoard {
  // A board that joined the network before (its request for the market went
  // out long ago; its caller MARY ROE wrote to a far board once, so mail
  // for her is delivered), or with new_board one whose first run is still
  // to come.
  explicit NetBoard(bool new_board = false) {
    ensure_folder(posix_file_system(), mail.file("in"));
    ensure_folder(posix_file_system(), mail.file("out"));
    write_settings({});
    if (new_board) return;
    std::unique_ptr<NetState> state;
    std::string error;
    EXPECT_EQ(NetState::open(home.door.file(kNetStateFile), 0x6b000000, &state, &error),
              NetState::Open::kOpened)
        << error;
    EXPECT_TRUE(state->begin() && state->set_meta_value("ask", 0) && state->add_name("MARY ROE") &&
                state->commit());
  }

  void write_settings(const std::vector<std::string>& more) {
    std::vector<std::string> lines = {"# test board",
                                      "address = 2:250/2",
                                      "uplink = 2:250/1",
                                      "password = Zobek1",
                                      "outbound = " + mail.file("out"),
                                      "inbound = " + mail.file("in")};
    lines.insert(lines.end(), more.begin(), more.end());
    home.door.write_lines("ZOBEKNET.CFG", lines);
  }

  int net(const NetHooks* hooks = nullptr) { return net_on(home.door.dir(), hooks); }
  // The run on a door directory of another file system (one that fails).
  int net_on(const DoorDir& dir, const NetHooks* hooks = nullptr) {
    UtilityOptions options;
    options.job = UtilityJob::kNet;
    return run_net(platform, dir, options, log, hooks);
  }

  // The run with more of the command line: --forget, --ask-all, --resend.
  int net_with(UtilityOptions options) {
    options.job = UtilityJob::kNet;
    return run_net(platform, home.door.dir(), options, log, nullptr);
  }

  void drop(const std::string& name, const std::string& bytes) { mail.write("in/" + name, bytes); }

  std::vector<AdRecord> ads(int category) const {
    return ads_in(home.door.read(ad_file_name(category)));
  }
  std::vector<MessageRecord> messages() const { return messages_in(home.door.read(kMessageFile)); }

  DoorRun home;
  TempDir mail;
  FakePlatform platform;
  RecordingLog log;
};

inline const FtnAddress kHub{2, 250, 1, 0};
inline const FtnAddress kBoard{2, 250, 2, 0};

// An ad of this board as the door stores it, placed on 2026-12-20 (the
// day before the fake clock's), its description naming its title.
inline std::string same_day_ad(const std::string& title, const std::string& seller = "JOHN DOE") {
  AdRecord ad;
  ad.seller = seller;
  ad.date = "20261220";
  ad.title = title;
  ad.price = "10";
  ad.description[0] = "About " + title;
  return stored(ad);
}

// The paths a mailer's file list (.flo) names, without their "^" or "#".
inline std::vector<std::string> listed_paths(const std::string& list) {
  std::vector<std::string> paths;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '^' || line[0] == '#') line = line.substr(1);
    paths.push_back(line);
  }
  return paths;
}

// A packet from the hub to the board holding the messages.
inline std::string packet_of(const std::vector<PackedMessage>& messages,
                             const std::string& password = "ZOBEK1", FtnAddress from = kHub,
                             FtnAddress to = kBoard) {
  PacketHeader h;
  h.origin = from;
  h.destination = to;
  h.time.date = CivilDate{2026, 12, 21};
  h.password = password;
  std::string bytes = encode_packet_header(h);
  for (const PackedMessage& m : messages) append_packed_message(&bytes, m);
  bytes.append(2, '\0');
  return bytes;
}

// An echomail message of the area with a ZOBEK note, as a far board writes it.
inline PackedMessage far_ad(const std::string& msgid, const AdNote& note,
                            const std::string& seller = "ANN LEE",
                            const std::string& area = "ZOBEK_ADS") {
  PackedMessage m;
  m.origin = kHub;
  m.destination = kBoard;
  m.date_time = "21 Dec 26  09:30:00";
  m.to = "All";
  m.from = seller;
  m.subject = note.title;
  m.text = build_ftn_text(area, {"MSGID: " + msgid, note_kludge(note)}, note_body(note));
  return m;
}

inline AdNote ad_note(const std::string& net_id, const std::string& title,
                      const std::string& category = "CATEGORY 3", NoteKind kind = NoteKind::kAd) {
  AdNote n;
  n.kind = kind;
  n.net_id = net_id;
  n.date = "20261220";
  n.category = category;
  n.title = title;
  n.price = "25";
  n.extra = "X";
  n.phone = "555-1234";
  n.lines = {"line one", "", "", "", "", "line six"};
  return n;
}

// Netmail from a far caller to `to` at the board `dest`.
inline PackedMessage far_mail(const std::string& msgid, const std::string& to,
                              const std::string& from, FtnAddress dest = kBoard) {
  AdNote n;
  n.kind = NoteKind::kMessage;
  n.date = "20261220";
  n.price = "25";
  n.lines = {"Is it sold?", "", "", "", "", ""};
  PackedMessage m;
  m.origin = {2, 250, 5, 0};
  m.destination = dest;
  m.attribute = kAttributePrivate;
  m.date_time = "21 Dec 26  09:30:00";
  m.to = to;
  m.from = from;
  m.subject = "Red bike";
  m.text = build_ftn_text(
      "", {"INTL " + dest.node_text() + " 2:250/5", "MSGID: " + msgid, note_kludge(n)},
      note_body(n));
  return m;
}

// A message of a packet the board wrote, read back.
struct Sent {
  PackedMessage message;
  FtnText text;
  AdNote note;
};

// Every packet in the outbound folder, oldest name first, each as the
// messages it holds; the packets are removed, as the mailer would.
inline std::vector<std::vector<Sent>> take_packets(NetBoard& b, PacketHeader* header = nullptr) {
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

}  // namespace zobek::test
