// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_export.h"

#include <map>
#include <memory>
#include <set>

#include "shared/record_store.h"
#include "shared/text.h"
#include "shared/text_field.h"
#include "utility/common/dates.h"
#include "utility/common/input_files.h"
#include "utility/common/record_rules.h"
#include "utility/net/ad_places.h"
#include "utility/net/bounce.h"
#include "utility/net/category_rows.h"
#include "utility/net/market_requests.h"
#include "utility/net/message_text.h"
#include "utility/net/net_files.h"
#include "utility/net/outbound.h"
#include "utility/net/packet.h"
#include "utility/net/packet_sink.h"
#include "utility/net/record_scan.h"
#include "utility/net/thread_lines.h"
#include "utility/net/zobek_note.h"

namespace zobek {
namespace {

constexpr const char* kProgram = "ZOBEK";
constexpr const char* kAllName = "All";
constexpr const char* kWithdrawnSubject = "Ad withdrawn";
// Who withdrew an ad, as its withdrawal says: "... withdrawn by <who>."
constexpr const char* kDeletedHere = "its seller or a janitor of its board";
constexpr const char* kExpiredHere = "its board, for its age";

// The temp file of a packet or bundle: eight hex digits and kPacketTempEnd
// or kBundleTempEnd.
bool is_temp_name(const std::string& name) {
  const std::string end = name.size() > 8 ? name.substr(8) : "";
  if (end != kPacketTempEnd && end != kBundleTempEnd) return false;
  for (size_t i = 0; i < 8; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Writes the messages of the export, recording each in the open
// transaction of its packet.
class PacketBuilder {
 public:
  PacketBuilder(NetRun& run, PacketSink& sink)
      : run_(run),
        sink_(sink),
        date_time_(ftn_date_time(run.now)),
        self_(run.settings.address.text()),
        trailer_(echomail_trailer(kProgram, run.settings.origin, run.settings.address,
                                  run.settings.uplink)),
        tzutc_(tzutc_kludge(run.now.utc_offset_minutes)) {
    // The day limits, for the live rule (no file read: none expires).
    read_category_file(run.dir, &limits_);
  }

  // Whether every live ad of this board goes out again in this export.
  void resend_all() { resend_ = true; }
  bool ask();

  bool category(int c);
  bool gone_ads();
  bool netmail();
  bool bounces();

 private:
  bool fresh_msgid(std::string* msgid) {
    uint32_t serial = 0;
    if (!sink_.open()) return false;
    if (!run_.state.next_serial(&serial)) return run_.fail_state();
    assign_serial_id(msgid, self_, serial);
    return true;
  }
  // Sends one message about an ad; reply: the message id it answers, or
  // empty; *msgid: its own. line: the log line, once the message's packet
  // is committed.
  bool send_ad(NoteKind kind, const AdRecord& ad, const std::string& net_id, int category,
               const std::string& reply, std::string_view line, std::string* msgid = nullptr);
  // The same for a withdrawal, whose text says who withdrew the ad.
  bool send_withdrawal(const AdRecord& ad, const AdRow& row, int category, const char* who,
                       std::string_view line) {
    withdrawn_by_ = who;
    return send_ad(NoteKind::kWithdraw, ad, row.net_id, category, row.first_msgid, line);
  }
  std::vector<std::string> kludges(const std::string& msgid, const std::string& reply) const {
    std::vector<std::string> k{"MSGID: " + msgid};
    if (!reply.empty()) k.push_back(reply_kludge(reply));
    k.push_back(std::string("PID: ") + kProgram);
    k.push_back("CHRS: CP437 2");
    k.push_back(tzutc_);
    return k;
  }

  // The first message id of the far ad of the message's seller and title,
  // which a buyer's first message answers; *msgid left as it is when none.
  bool ad_answered(const MessageRecord& message, std::string* msgid) {
    std::vector<AdRow> rows;
    if (!run_.state.far_ads_of_seller(message.recipient, &rows)) return false;
    for (const AdRow& row : rows) {
      if (row.record.size() == kAdRecordSize &&
          decode_ad(reinterpret_cast<const uint8_t*>(row.record.data())).title == message.title) {
        *msgid = row.first_msgid;
      }
    }
    return true;
  }

  NetRun& run_;
  PacketSink& sink_;
  const std::string date_time_;
  const std::string self_;                  // this board's address as ids write it
  const std::vector<std::string> trailer_;  // the same for every ad of the run
  const std::string tzutc_;                 // likewise
  CategoryList limits_;
  // Kept from one ad's message to the next (send_ad).
  std::string msgid_;
  AdNote note_;
  PackedMessage message_;
  std::string line_;  // a new ad's log line
  AdRow new_row_;     // and its row
  bool resend_ = false;
  const char* withdrawn_by_ = "";
};

bool PacketBuilder::send_ad(NoteKind kind, const AdRecord& ad, const std::string& net_id,
                            int category, const std::string& reply, std::string_view line,
                            std::string* sent_as) {
  const NetSettings& s = run_.settings;
  if (!fresh_msgid(&msgid_)) return false;
  if (sent_as != nullptr) *sent_as = msgid_;
  // The note and the message are kept from one ad to the next: their
  // strings keep their room, and an ad costs no texts of its own.
  AdNote& note = note_;
  note.kind = kind;
  note.net_id = net_id;
  note.date = ad.date;
  if (category > 0) {
    note.category = run_.categories[static_cast<size_t>(category)];
  } else {
    note.category.clear();
  }
  note.title = ad.title;
  note.price = ad.price;
  note.extra = ad.extra;
  if (s.share_phone) {
    note.phone = ad.phone;
  } else {
    note.phone.clear();
  }
  note.lines = ad.description;
  note.withdrawn_by = withdrawn_by_;
  PackedMessage& m = message_;
  m.origin = s.address;
  m.destination = s.uplink;
  m.date_time = date_time_;
  m.to = kAllName;
  m.from = ad.seller;
  m.subject = ad.title.empty() ? std::string_view(kWithdrawnSubject) : std::string_view(ad.title);
  // The text as build_ftn_text gives it from kludges() and note_body(),
  // built in place.
  std::string& t = m.text;
  t.clear();
  if (!s.area.empty()) t.append("AREA:").append(s.area).push_back('\r');
  t.push_back(kKludgeMark);
  t.append("MSGID: ").append(msgid_).push_back('\r');
  if (!reply.empty()) {
    t.push_back(kKludgeMark);
    t.append("REPLY: ").append(reply).push_back('\r');
  }
  t.push_back(kKludgeMark);
  t.append("PID: ").append(kProgram).push_back('\r');
  t.push_back(kKludgeMark);
  t.append("CHRS: CP437 2").push_back('\r');
  t.push_back(kKludgeMark);
  t.append(tzutc_).push_back('\r');
  t.push_back(kKludgeMark);
  append_note_kludge(t, note);
  t.push_back('\r');
  append_note_body(t, note, run_.date_format);
  for (const std::string& l : trailer_) t.append(l).push_back('\r');
  return sink_.add(m, line);
}

bool PacketBuilder::category(int c) {
  // The rows walk beside the file, both in record order.
  CategoryRows rows(run_.state, c);
  const std::string file = ad_file_name(c);
  const std::string& category_name = run_.categories[static_cast<size_t>(c)];
  bool ok = true;
  RecordRule rule(kAdLayout, limits_[static_cast<size_t>(c)].expiry_days, run_.now.date);
  FileFailure failure;
  const bool read = each_record(
      run_.dir, file, kAdRecordSize,
      [&](int64_t n, const uint8_t* r) {
        if (!ok) return;
        const bool deleted = r[kAdDeletedOffset] != 0;
        AdRow* known = nullptr;
        if (!rows.at(n, &known)) {
          ok = run_.fail_state();
          return;
        }
        if (known == nullptr) {
          // Only a live ad goes out: one past its day limit leaves the file
          // at the next compaction.
          if (!rule.live(r)) return;
          const AdRecord ad = decode_ad(r);
          // Far ads are never sent on: only their home board speaks for them.
          if (ad.seller.empty() || parse_far_name(ad.seller)) return;
          uint32_t serial = 0;
          if (!sink_.open()) {
            ok = false;
            return;
          }
          if (!run_.state.next_serial(&serial)) {
            ok = run_.fail_state();
            return;
          }
          // Kept from one new ad to the next, as the message is.
          AdRow& row = new_row_;
          assign_serial_id(&row.net_id, self_, serial);
          row.home = true;
          row.withdrawn = false;
          row.version = 0;
          row.category = c;
          row.record_no = n;
          row.seller = ad.seller;
          row.date = ad.date;
          row.digest = ad_digest(r);
          row.record.assign(reinterpret_cast<const char*>(r), kAdRecordSize);
          line_.assign("net: ad exported ").append(row.net_id).append(" \"");
          line_.append(ad.title).append("\" in ").append(category_name);
          ok = send_ad(NoteKind::kAd, ad, row.net_id, c, "", line_, &row.first_msgid) &&
               (run_.state.put_ad(row) || run_.fail_state());
          if (ok) ++run_.tally.exported;
          return;
        }
        AdRow& row = *known;
        if (!row.home || row.withdrawn) return;
        if (deleted) {
          // The door marks an ad deleted alike for its seller and a janitor.
          const AdRecord ad = decode_ad(r);
          ok = send_withdrawal(ad, row, c, kDeletedHere,
                               "net: ad withdrawn " + row.net_id + " " + quoted(ad.title));
          row.withdrawn = true;
          ok = ok && (run_.state.put_ad(row) || run_.fail_state());
          if (ok) ++run_.tally.withdrawn;
        } else if (const uint64_t digest = ad_digest(r); digest != row.digest || resend_) {
          const bool resent = digest == row.digest;
          const AdRecord ad = decode_ad(r);
          ok = send_ad(NoteKind::kReplace, ad, row.net_id, c, row.first_msgid,
                       std::string(resent ? "net: ad sent again " : "net: ad replaced ") +
                           row.net_id + " " + quoted(ad.title));
          row.digest = digest;
          row.record.assign(reinterpret_cast<const char*>(r), kAdRecordSize);
          ok = ok && (run_.state.put_ad(row) || run_.fail_state());
          if (ok) ++(resent ? run_.tally.resent : run_.tally.replaced);
        }
      },
      &failure);
  if (!read) return run_.fail(failure);
  return ok;
}

bool PacketBuilder::ask() {
  std::string msgid;
  if (!fresh_msgid(&msgid)) return false;
  AdNote note;
  note.kind = NoteKind::kAsk;
  PackedMessage m;
  m.origin = run_.settings.address;
  m.destination = run_.settings.uplink;
  m.date_time = date_time_;
  m.to = kAllName;
  m.from = kProgram;
  m.subject = "Every live ad, please";
  std::vector<std::string> lines = note_body(note);
  lines.insert(lines.end(), trailer_.begin(), trailer_.end());
  std::vector<std::string> k = kludges(msgid, "");
  k.push_back(note_kludge(note));
  m.text = build_ftn_text(run_.settings.area, k, lines);
  return sink_.add(m, "net: every board of " + run_.settings.area + " asked for its live ads");
}

bool PacketBuilder::gone_ads() {
  // A batch of rows at a time: after a compaction they may be most of the
  // board's ads.
  constexpr int64_t kBatch = 512;
  std::vector<AdRow> rows;
  ExpiryDays limits{};
  bool limits_read = false;
  for (int64_t cursor = 0;;) {
    if (!run_.state.home_ads_gone_after(&cursor, kBatch, &rows)) return run_.fail_state();
    if (rows.empty()) return true;
    if (!limits_read && read_expiry_days(run_.dir, &limits) != UtilityError::kNone) {
      return run_.fail(std::string(kCategoryFile) + ": cannot be read");
    }
    limits_read = true;
    for (AdRow& row : rows) {
      AdRecord ad;
      ad.seller = row.seller;
      ad.date = row.date;
      // Gone from the file: dropped by the compaction, for its age or after
      // a deletion.
      const DayLimit& limit = limits[static_cast<size_t>(row.category)];
      const bool expired = limit.removes_by_age() &&
                           past_day_limit(age_in_days(row.date, run_.now.date), limit.days);
      if (!send_withdrawal(ad, row, 0, expired ? kExpiredHere : kDeletedHere,
                           "net: ad withdrawn " + row.net_id + " (gone from " +
                               ad_file_name(row.category) + ")")) {
        return false;
      }
      row.withdrawn = true;
      if (!run_.state.put_ad(row)) return run_.fail_state();
      ++run_.tally.withdrawn;
    }
  }
}

bool PacketBuilder::bounces() {
  std::vector<Bounce> rows;
  if (!run_.state.bounces(&rows)) return run_.fail_state();
  for (const Bounce& b : rows) {
    const std::optional<FtnAddress> to = parse_ftn_address(b.address);
    std::string msgid;
    if (!fresh_msgid(&msgid)) return false;
    const bool sent =
        !to || sink_.add(bounce_message(run_.settings, b, *to, date_time_, kludges(msgid, b.reply)),
                         "net: netmail sent back to " + b.to_name + "@" + b.address + ": " +
                             kNoSuchCaller);
    if (!sent) return false;
    if (!run_.state.drop_bounce(b.id)) return run_.fail_state();
  }
  return true;
}

bool PacketBuilder::netmail() {
  const NetSettings& s = run_.settings;
  bool ok = true;
  FileFailure failure;
  const bool read = each_record(
      run_.dir, kMessageFile, kMessageRecordSize,
      [&](int64_t n, const uint8_t* r) {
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
        // An answer replies to the netmail it answers; a first message to
        // a far seller, to the ad of that title that brought him here.
        std::string answered;
        if (!run_.state.thread(message.sender, message.recipient, &answered) ||
            (answered.empty() && !ad_answered(message, &answered))) {
          ok = run_.fail_state();
          return;
        }
        const std::vector<std::string> more = this->kludges(msgid, answered);
        kludges.insert(kludges.end(), more.begin(), more.end());
        kludges.push_back(note_kludge(note));
        std::vector<std::string> lines = note_body(note, run_.date_format);
        lines.push_back(std::string("--- ") + kProgram);
        m.text = build_ftn_text("", kludges, lines);
        ok = sink_.add(m, "net: netmail sent from " + message.sender + " to " + message.recipient +
                              " about " + quoted(message.title)) &&
             ((run_.state.add_mark(n, message_digest(r)) && run_.state.add_name(message.sender)) ||
              run_.fail_state());
        if (ok) ++run_.tally.netmail_sent;
      },
      &failure);
  if (!read) return run_.fail(failure);
  return ok;
}

// Hands over the packets an earlier run recorded but did not hand over.
bool finish_packets(NetRun& run) {
  std::vector<std::string> names;
  if (!run.state.packets(&names)) return run.fail_state();
  if (names.empty()) return true;
  // A name without an extension is a packet of an older version, written
  // under "name.tmp".
  std::vector<std::string> files, older;
  for (const std::string& name : names) {
    (name.find('.') == std::string::npos ? older : files)
        .push_back(name.find('.') == std::string::npos ? name + ".pkt" : name);
  }
  if ((!files.empty() && !hand_over(run, files)) ||
      (!older.empty() && !hand_over(run, older, true))) {
    return false;
  }
  if (!run.state.begin()) return run.fail_state();
  for (const std::string& name : names) {
    if (!run.state.drop_packet(name)) {
      run.state.rollback();
      return run.fail_state();
    }
  }
  if (!run.state.commit()) return run.fail_state();
  files.insert(files.end(), older.begin(), older.end());
  for (const std::string& file : files) {
    run.log.event("net: packet " + file + " of an interrupted run handed over");
  }
  return true;
}

// Temp packets of runs killed before their commit: nothing knows them.
void remove_stale_temps(NetRun& run, const std::string& folder) {
  std::vector<std::string> entries;
  if (!run.dir.fs().list_dir(folder, &entries)) return;
  for (const std::string& e : entries) {
    if (is_temp_name(e) && run.dir.fs().unlink(folder + "/" + e)) {
      run.log.event("net: unfinished packet " + e + " of an interrupted run removed");
    }
  }
}

bool write_packets(NetRun& run) {
  PacketSink sink(run);
  PacketBuilder builder(run, sink);
  MarketRequests requests;
  if (!read_market_requests(run, &requests)) return false;
  if (requests.resend) builder.resend_all();
  if (requests.ask && !builder.ask()) return false;
  for (int c = 1; c <= kCategoryCount; ++c) {
    if (!builder.category(c)) return false;
  }
  if (!builder.gone_ads() || !builder.netmail() || !builder.bounces()) return false;
  if (requests.ask || requests.resend) {
    if (!sink.open() || !settle_market_requests(run, requests)) return false;
  }
  if (!sink.finish()) return false;
  if (requests.resend) {
    run.log.event("net: " + std::to_string(run.tally.resent) +
                  (run.tally.resent == 1 ? " live ad" : " live ads") + " of this board sent again");
  }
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
  FileFailure failure;
  const bool read = each_record(
      run.dir, kMessageFile, kMessageRecordSize,
      [&](int64_t n, const uint8_t* r) {
        if (r[kMsgDeletedOffset] != 0 || digests.count(message_digest(r)) == 0) return;
        MessageBytes& b = unread[n];
        std::copy(r, r + kMessageRecordSize, b.begin());
      },
      &failure);
  if (!read) return run.fail(failure);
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
    if (!store_record(run.dir, kMessageFile, kMessageRecordSize, it->first, bytes.data(), -1,
                      &failure)) {
      return run.fail(failure);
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
  FileFailure failure;
  // Packets go straight into the tosser's inbound, which takes them as
  // they come; a mailer's outbound is shared with the mailer, under the
  // uplink's busy flag.
  std::unique_ptr<BusyFlag> busy;
  if (!s.via_tosser()) {
    const OutboundNode node = outbound_node(s.outbound, s.uplink);
    if (s.uplink.point != 0 && !ensure_shared_folder(fs, node.folder, &failure)) {
      return run.fail(failure);
    }
    switch (take_busy_flag(run, node.busy_flag(), "export",
                           "the mailer is busy with " + s.uplink.text(), &busy)) {
      case FlagTaken::kTaken:
        break;
      case FlagTaken::kWaits:
        return true;
      case FlagTaken::kFailed:
        return false;
    }
  }
  if (!finish_packets(run) || !finish_marks(run)) return false;
  remove_stale_temps(run, export_folder(s));
  return write_packets(run) && finish_marks(run);
}

}  // namespace zobek
