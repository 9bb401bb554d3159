#include "utility/net/net_export.h"

#include <map>
#include <memory>
#include <set>

#include "shared/record_store.h"
#include "shared/text.h"
#include "shared/text_field.h"
#include "utility/common/input_files.h"
#include "utility/common/record_rules.h"
#include "utility/net/ad_places.h"
#include "utility/net/message_text.h"
#include "utility/net/outbound.h"
#include "utility/net/packet.h"
#include "utility/net/record_scan.h"
#include "utility/net/zobek_note.h"

namespace zobek {
namespace {

constexpr const char* kProgram = "ZOBEK";
constexpr const char* kAllName = "All";
constexpr const char* kWithdrawnSubject = "Ad withdrawn";

std::string hex8(uint32_t v) { return hex_digits(v, 8); }

bool is_temp_name(const std::string& name) {
  if (name.size() != 12 || name.compare(8, 4, ".tmp") != 0) return false;
  for (size_t i = 0; i < 8; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Writes the messages of one packet, recording each in the open
// transaction.
class PacketBuilder {
 public:
  PacketBuilder(NetRun& run, PacketWriter& writer)
      : run_(run),
        writer_(writer),
        date_time_(ftn_date_time(run.now)),
        self_(run.settings.address.text()),
        trailer_(echomail_trailer(kProgram, run.settings.origin, run.settings.address,
                                  run.settings.uplink)) {
    // The day limits, for the live rule (no file read: none expires).
    read_category_file(run.dir, &limits_);
  }

  int count() const { return count_; }

  bool category(int c);
  bool gone_ads();
  bool netmail();

 private:
  bool fresh_msgid(std::string* msgid) {
    uint32_t serial = 0;
    if (!run_.state.next_serial(&serial)) return run_.fail_state();
    *msgid = serial_id(self_, serial);
    return true;
  }
  bool send_ad(NoteKind kind, const AdRecord& ad, const std::string& net_id, int category);
  bool add(const PackedMessage& m) {
    ++count_;
    return writer_.add(m) || run_.fail("the packet cannot be written in " + run_.settings.outbound);
  }

  NetRun& run_;
  PacketWriter& writer_;
  const std::string date_time_;
  const std::string self_;                  // this board's address as ids write it
  const std::vector<std::string> trailer_;  // the same for every ad of the run
  CategoryList limits_;
  int count_ = 0;
};

bool PacketBuilder::send_ad(NoteKind kind, const AdRecord& ad, const std::string& net_id,
                            int category) {
  const NetSettings& s = run_.settings;
  std::string msgid;
  if (!fresh_msgid(&msgid)) return false;
  AdNote note;
  note.kind = kind;
  note.net_id = net_id;
  note.date = ad.date;
  note.category = category > 0 ? run_.categories[static_cast<size_t>(category)] : "";
  note.title = ad.title;
  note.price = ad.price;
  note.extra = ad.extra;
  if (s.share_phone) note.phone = ad.phone;
  note.lines = ad.description;
  PackedMessage m;
  m.origin = s.address;
  m.destination = s.uplink;
  m.date_time = date_time_;
  m.to = kAllName;
  m.from = ad.seller;
  m.subject = ad.title.empty() ? kWithdrawnSubject : ad.title;
  std::vector<std::string> lines = note_body(note, run_.date_format);
  lines.insert(lines.end(), trailer_.begin(), trailer_.end());
  m.text = build_ftn_text(
      s.area,
      {"MSGID: " + msgid, std::string("PID: ") + kProgram, "CHRS: CP437 2", note_kludge(note)},
      lines);
  return add(m);
}

bool PacketBuilder::category(int c) {
  std::vector<AdRow> rows;
  if (!run_.state.ads_in_category(c, &rows)) return run_.fail_state();
  std::map<int64_t, AdRow> by_place;
  for (AdRow& r : rows) by_place.emplace(r.record_no, std::move(r));
  const std::string file = ad_file_name(c);
  const std::string& category_name = run_.categories[static_cast<size_t>(c)];
  bool ok = true;
  RecordRule rule(kAdLayout, limits_[static_cast<size_t>(c)].expiry_days, run_.now.date);
  const bool read = each_record(run_.dir, file, kAdRecordSize, [&](int64_t n, const uint8_t* r) {
    if (!ok) return;
    const bool deleted = r[kAdDeletedOffset] != 0;
    const auto place = by_place.find(n);
    if (place == by_place.end()) {
      // Only a live ad goes out: one past its day limit leaves the file at
      // the next compaction.
      if (!rule.live(r)) return;
      const AdRecord ad = decode_ad(r);
      // Far ads are never sent on: only their home board speaks for them.
      if (ad.seller.empty() || parse_far_name(ad.seller)) return;
      uint32_t serial = 0;
      if (!run_.state.next_serial(&serial)) {
        ok = run_.fail_state();
        return;
      }
      AdRow row;
      row.net_id = serial_id(self_, serial);
      row.home = true;
      row.category = c;
      row.record_no = n;
      row.seller = ad.seller;
      row.date = ad.date;
      row.digest = ad_digest(r);
      ok = send_ad(NoteKind::kAd, ad, row.net_id, c) &&
           (run_.state.put_ad(row) || run_.fail_state());
      if (ok) {
        ++run_.tally.exported;
        run_.log.event("net: ad exported " + row.net_id + " " + quoted(ad.title) + " in " +
                       category_name);
      }
      return;
    }
    AdRow& row = place->second;
    if (!row.home || row.withdrawn) return;
    if (deleted) {
      ok = send_ad(NoteKind::kWithdraw, decode_ad(r), row.net_id, c);
      row.withdrawn = true;
      ok = ok && (run_.state.put_ad(row) || run_.fail_state());
      if (ok) {
        ++run_.tally.withdrawn;
        run_.log.event("net: ad withdrawn " + row.net_id + " " + quoted(decode_ad(r).title));
      }
    } else if (ad_digest(r) != row.digest) {
      const AdRecord ad = decode_ad(r);
      ok = send_ad(NoteKind::kReplace, ad, row.net_id, c);
      row.digest = ad_digest(r);
      ok = ok && (run_.state.put_ad(row) || run_.fail_state());
      if (ok) {
        ++run_.tally.replaced;
        run_.log.event("net: ad replaced " + row.net_id + " " + quoted(ad.title));
      }
    }
  });
  if (!read) return run_.fail(file + ": cannot be read");
  return ok;
}

bool PacketBuilder::gone_ads() {
  std::vector<AdRow> rows;
  if (!run_.state.home_ads_gone(&rows)) return run_.fail_state();
  for (AdRow& row : rows) {
    AdRecord ad;
    ad.seller = row.seller;
    ad.date = row.date;
    if (!send_ad(NoteKind::kWithdraw, ad, row.net_id, 0)) return false;
    row.withdrawn = true;
    if (!run_.state.put_ad(row)) return run_.fail_state();
    ++run_.tally.withdrawn;
    run_.log.event("net: ad withdrawn " + row.net_id + " (gone from " + ad_file_name(row.category) +
                   ")");
  }
  return true;
}

bool PacketBuilder::netmail() {
  const NetSettings& s = run_.settings;
  bool ok = true;
  const bool read =
      each_record(run_.dir, kMessageFile, kMessageRecordSize, [&](int64_t n, const uint8_t* r) {
        if (!ok || r[kMsgDeletedOffset] != 0) return;
        const MessageRecord message = decode_message(r);
        const std::optional<FarName> far = parse_far_name(message.recipient);
        if (!far || far->address == s.address || far->name.empty()) return;
        std::string msgid;
        if (!fresh_msgid(&msgid)) {
          ok = false;
          return;
        }
        AdNote note;
        note.kind = NoteKind::kMessage;
        note.date = message.date;
        note.price = message.price;
        note.phone = message.phone;
        note.lines = message.lines;
        PackedMessage m;
        m.origin = s.address;
        m.destination = far->address;
        m.attribute = kAttributePrivate;
        m.date_time = date_time_;
        m.to = far->name;
        m.from = message.sender;
        m.subject = message.title;
        std::vector<std::string> kludges{"INTL " + far->address.node_text() + " " +
                                         s.address.node_text()};
        if (s.address.point != 0) kludges.push_back("FMPT " + std::to_string(s.address.point));
        if (far->address.point != 0)
          kludges.push_back("TOPT " + std::to_string(far->address.point));
        kludges.push_back("MSGID: " + msgid);
        kludges.push_back(std::string("PID: ") + kProgram);
        kludges.push_back("CHRS: CP437 2");
        kludges.push_back(note_kludge(note));
        std::vector<std::string> lines = note_body(note, run_.date_format);
        lines.push_back(std::string("--- ") + kProgram);
        m.text = build_ftn_text("", kludges, lines);
        ok = add(m) &&
             ((run_.state.add_mark(n, message_digest(r)) && run_.state.add_name(message.sender)) ||
              run_.fail_state());
        if (ok) {
          ++run_.tally.netmail_sent;
          run_.log.event("net: netmail sent from " + message.sender + " to " + message.recipient +
                         " about " + quoted(message.title));
        }
      });
  if (!read) return run_.fail(std::string(kMessageFile) + ": cannot be read");
  return ok;
}

// Hands over the packets an earlier run recorded but did not hand over.
bool finish_packets(NetRun& run, const OutboundNode& node) {
  std::vector<std::string> names;
  if (!run.state.packets(&names)) return run.fail_state();
  for (const std::string& name : names) {
    std::string error;
    if (!hand_to_mailer(run.dir.fs(), node, name, &error)) return run.fail(error);
    if (!run.state.begin() || !run.state.drop_packet(name) || !run.state.commit()) {
      run.state.rollback();
      return run.fail_state();
    }
    run.log.event("net: packet " + name + ".pkt of an interrupted run handed to the mailer");
  }
  return true;
}

// Temp packets of runs killed before their commit: nothing knows them.
void remove_stale_temps(NetRun& run, const OutboundNode& node) {
  std::vector<std::string> entries;
  if (!run.dir.fs().list_dir(node.folder, &entries)) return;
  for (const std::string& e : entries) {
    if (is_temp_name(e) && run.dir.fs().unlink(node.folder + "/" + e)) {
      run.log.event("net: unfinished packet " + e + " of an interrupted run removed");
    }
  }
}

bool write_packet(NetRun& run, const OutboundNode& node) {
  const NetSettings& s = run.settings;
  FileSystem& fs = run.dir.fs();
  if (!run.state.begin()) return run.fail_state();
  uint32_t serial = 0;
  if (!run.state.next_serial(&serial)) {
    run.state.rollback();
    return run.fail_state();
  }
  const std::string name = hex8(serial);
  const std::string temp = node.temp(name);
  // Made afresh, never through a link that stands at the name: stale temp
  // files were removed above and the name is a fresh number.
  std::unique_ptr<File> file = fs.create_exclusive(temp);
  if (file == nullptr) {
    run.state.rollback();
    return run.fail(temp + ": cannot be created");
  }
  PacketHeader header;
  header.origin = s.address;
  header.destination = s.uplink;
  header.time = run.now;
  header.password = s.password;
  PacketWriter writer(*file, header);
  PacketBuilder builder(run, writer);
  bool ok = true;
  for (int c = 1; ok && c <= kCategoryCount; ++c) ok = builder.category(c);
  ok = ok && builder.gone_ads() && builder.netmail();
  if (ok && builder.count() > 0 && !writer.finish()) ok = run.fail(temp + ": cannot be written");
  if (!ok || builder.count() == 0) {
    run.state.rollback();
    file->close();
    fs.unlink(temp);
    return ok;
  }
  const int64_t bytes = writer.bytes_written();
  if (!file->close()) {
    run.state.rollback();
    fs.unlink(temp);
    return run.fail(temp + ": cannot be written");
  }
  run.at("packet written");
  if (!run.state.add_packet(name) || !run.state.commit()) {
    run.state.rollback();
    fs.unlink(temp);
    return run.fail_state();
  }
  std::string error;
  if (!hand_to_mailer(fs, node, name, &error)) return run.fail(error);
  if (!run.state.begin() || !run.state.drop_packet(name) || !run.state.commit()) {
    run.state.rollback();
    return run.fail_state();
  }
  run.log.event("net: packet " + name + ".pkt written for " + s.uplink.text() + ": " +
                std::to_string(builder.count()) +
                (builder.count() == 1 ? " message, " : " messages, ") + std::to_string(bytes) +
                " bytes");
  return true;
}

}  // namespace

bool finish_marks(NetRun& run) {
  std::vector<SentMark> marks;
  if (!run.state.marks(&marks)) return run.fail_state();
  if (marks.empty()) return true;
  // The unread messages that some mark may stand for, by record number (a
  // mark whose message a compaction moved is found by its digest).
  std::set<uint64_t> digests;
  for (const SentMark& mark : marks) digests.insert(mark.digest);
  std::map<int64_t, MessageBytes> unread;
  const bool read =
      each_record(run.dir, kMessageFile, kMessageRecordSize, [&](int64_t n, const uint8_t* r) {
        if (r[kMsgDeletedOffset] != 0 || digests.count(message_digest(r)) == 0) return;
        MessageBytes& b = unread[n];
        std::copy(r, r + kMessageRecordSize, b.begin());
      });
  if (!read) return run.fail(std::string(kMessageFile) + ": cannot be read");
  DeletionFlags flags;
  for (const SentMark& mark : marks) {
    auto it = unread.find(mark.record_no);
    if (it == unread.end() || message_digest(it->second.data()) != mark.digest) {
      it = unread.begin();
      while (it != unread.end() && message_digest(it->second.data()) != mark.digest) ++it;
    }
    if (it == unread.end()) continue;  // read or gone meanwhile
    MessageBytes bytes = it->second;
    bytes[kMsgDeletedOffset] = 1;
    put_le32(bytes.data() + kMsgRecordNoOffset, static_cast<uint32_t>(it->first));
    if (!store_record(run.dir, kMessageFile, kMessageRecordSize, it->first, bytes.data())) {
      return run.fail(std::string(kMessageFile) + ": a sent message cannot be marked read");
    }
    unread.erase(it);
    flags[kMessFlag] = 1;
    flags[kMessNameFlag] = 1;
  }
  if (!raise_flags(run, flags)) return false;
  if (!run.state.begin()) return run.fail_state();
  for (const SentMark& mark : marks) {
    if (!run.state.drop_mark(mark.id)) {
      run.state.rollback();
      return run.fail_state();
    }
  }
  return run.state.commit() || run.fail_state();
}

bool export_all(NetRun& run) {
  const NetSettings& s = run.settings;
  FileSystem& fs = run.dir.fs();
  const OutboundNode node = outbound_node(s.outbound, s.uplink);
  if (s.uplink.point != 0 && !ensure_folder(fs, node.folder)) {
    return run.fail(node.folder + ": cannot be made");
  }
  BusyFlag busy(fs, node.busy_flag());
  switch (busy.take()) {
    case BusyFlag::Result::kTaken:
      break;
    case BusyFlag::Result::kBusy:
      run.mailer_busy = true;
      run.log.event("net: export waits: " + node.busy_flag() + " says the mailer is busy with " +
                    s.uplink.text());
      return true;
    case BusyFlag::Result::kFailed:
      return run.fail(node.busy_flag() + ": cannot be created");
  }
  if (!finish_packets(run, node) || !finish_marks(run)) return false;
  remove_stale_temps(run, node);
  return write_packet(run, node) && finish_marks(run);
}

}  // namespace zobek
