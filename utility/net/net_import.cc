// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_import.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "shared/caller_name.h"
#include "shared/text.h"
#include "utility/net/ad_places.h"
#include "utility/net/bounce.h"
#include "utility/net/far_gate.h"
#include "utility/net/incoming_mail.h"
#include "utility/net/kept_mail.h"
#include "utility/net/market_requests.h"
#include "utility/net/message_text.h"
#include "utility/net/net_files.h"
#include "utility/net/outbound.h"
#include "utility/net/packet.h"
#include "utility/net/zip_bundle.h"
#include "utility/net/zobek_note.h"

namespace zobek {
namespace {

constexpr size_t kChunk = 2000;
// Beside the packet a damaged message came in: where it is kept whole.
constexpr const char* kDamagedFolder = "damaged";
// The folder of the door directory that a bundle is unpacked into.
constexpr const char* kBundleFolder = "NETBUNDLE.TMP";

// A zone of 0 (an old type 2 header) stands for any zone.
bool same_board(const FtnAddress& got, const FtnAddress& want, bool with_point) {
  return (got.zone == 0 || got.zone == want.zone) && got.net == want.net && got.node == want.node &&
         (!with_point || got.point == want.point);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A file name as the mailer gave it, fit for standard error and the log: a
// far system chose it, so control bytes become '?'.
std::string shown(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = '?';
  }
  return out;
}

// A name or subject longer than a packed message allows is cut to its
// width, as tossers cut it, and the message taken.
void cut_to_widths(PackedMessage* m) {
  for (std::string* name : {&m->to, &m->from}) {
    if (name->size() > kPackedNameWidth) name->resize(kPackedNameWidth);
  }
  if (m->subject.size() > kPackedSubjectWidth) m->subject.resize(kPackedSubjectWidth);
  m->over_long = false;
}

class PacketImport {
 public:
  PacketImport(NetRun& run, FarGate& gate, LocalCallers& callers, const std::string& path,
               const PacketHeader& header)
      : run_(run), gate_(gate), callers_(callers), path_(path), header_(header) {}

  // Decides on one message, the bytes [begin, end) of the packet, within
  // the open transaction of its chunk; a chunk ends when it is full or
  // before a second message for the same ad. A message that is not
  // ZOBEK's is only noted, to be kept for the tosser.
  bool take(const PackedMessage& m, int64_t begin, int64_t end);
  // Commits the chunk's decisions and makes its writes.
  bool flush();
  // The last chunk's, and its writes dropped once made.
  bool finish();

  // The messages that are not ZOBEK's, and whether any message is.
  const std::vector<ByteRange>& foreign() const { return foreign_; }
  const std::vector<ByteRange>& damaged_messages() const { return damaged_; }
  bool any_own() const { return any_own_; }

 private:
  bool take_ad(const PackedMessage& m, const FtnText& text, const std::string& msgid, AdNote& note);
  bool take_netmail(const PackedMessage& m, const FtnText& text, const std::string& msgid,
                    const FtnAddress& from);
  // Where a netmail goes and where it comes from: INTL names both boards,
  // FMPT and TOPT their points; without INTL the packed header and the
  // packet's zone. False when INTL is damaged.
  bool netmail_route(const PackedMessage& m, const FtnText& text, FtnAddress* to,
                     FtnAddress* from) const;
  // A message that cannot be taken is kept whole in damaged/ beside the
  // packet, and its MSGID forgotten: were the run killed before the copy
  // is made, the message is judged and kept again when the packet is read
  // again.
  bool damaged(const std::string& why) {
    ++run_.tally.damaged;
    damaged_.push_back(current_);
    run_.log.event("net: a damaged message in " + path_ + " kept in " + kDamagedFolder +
                   "/: " + why + " (MSGID " +
                   (current_msgid_.empty() ? "none" : quoted(clean_far_text(current_msgid_, 80))) +
                   ", subject " + quoted(current_subject_) + ")");
    return current_msgid_.empty() || run_.state.drop_seen(current_msgid_) || run_.fail_state();
  }

  NetRun& run_;
  FarGate& gate_;
  LocalCallers& callers_;
  const std::string& path_;
  PacketHeader header_;
  size_t in_chunk_ = 0;
  bool open_ = false;
  std::set<std::string> chunk_ids_;
  std::vector<PendingWrite> writes_;
  bool writes_made_ = false;  // the last chunk's writes are made, still in the database
  std::vector<ByteRange> foreign_;
  std::vector<ByteRange> damaged_;
  ByteRange current_;  // the message being taken, its MSGID (once recorded) and subject
  std::string current_msgid_;
  std::string current_subject_;
  bool any_own_ = false;
  std::string line_;  // an imported ad's log line, kept with its room
};

bool PacketImport::take(const PackedMessage& m, int64_t begin, int64_t end) {
  const FtnText text = parse_ftn_text(m.text);
  current_ = {begin, end};
  current_msgid_.clear();
  current_subject_ = clean_far_text(m.subject, kPackedSubjectWidth);
  const bool echomail = !text.area.empty();
  const bool zobek = kludge_value(text, "ZOBEK").has_value();
  FtnAddress to, from;
  // Another area, netmail for another address (passing through) or without
  // ZOBEK's line (a person writing to the board): the tosser's, kept whole.
  if ((echomail && !same_ignoring_case(text.area, run_.settings.area)) ||
      (!echomail &&
       (!zobek || !netmail_route(m, text, &to, &from) || !(to == run_.settings.address)))) {
    ++run_.tally.foreign;
    foreign_.emplace_back(begin, end);
    return true;
  }
  any_own_ = true;
  if (!zobek) {
    // Someone posting in the area, or another program sharing its tag.
    ++run_.tally.not_ads;
    const std::optional<std::string> msgid = kludge_value(text, "MSGID");
    run_.log.event("net: a message in " + run_.settings.area + " that is no ad left out: from " +
                   clean_far_text(m.from, kPackedNameWidth) + " to " +
                   clean_far_text(m.to, kPackedNameWidth) + " about " +
                   quoted(clean_far_text(m.subject, kPackedSubjectWidth)) +
                   (msgid ? " (" + clean_far_text(*msgid, 80) + ")" : ""));
    return true;
  }
  std::string why;
  std::optional<AdNote> note = read_note(text, m.subject, &why);
  if ((in_chunk_ >= kChunk || (note && chunk_ids_.count(note->net_id) > 0)) && !flush()) {
    return false;
  }
  if (!open_) {
    if (!run_.state.begin()) return run_.fail_state();
    open_ = true;
    // The last chunk's writes, all made, go with the next chunk's commit.
    if (writes_made_ && !drop_made_writes(run_)) return false;
    writes_made_ = false;
  }
  ++in_chunk_;
  const std::optional<std::string> msgid = kludge_value(text, "MSGID");
  if (!msgid || msgid->empty()) {
    return damaged("no MSGID");
  }
  bool added = false;
  if (!run_.state.add_seen(*msgid, &added)) return run_.fail_state();
  if (!added) {
    ++run_.tally.duplicates;
    return true;
  }
  current_msgid_ = *msgid;
  if (!echomail) return take_netmail(m, text, *msgid, from);
  if (!note) {
    return damaged(why);
  }
  return take_ad(m, text, *msgid, *note);
}

bool PacketImport::netmail_route(const PackedMessage& m, const FtnText& text, FtnAddress* to,
                                 FtnAddress* from) const {
  *to = FtnAddress{header_.destination.zone, m.destination.net, m.destination.node, 0};
  *from = FtnAddress{header_.origin.zone, m.origin.net, m.origin.node, 0};
  if (const std::optional<std::string> intl = kludge_value(text, "INTL")) {
    const size_t blank = intl->find(' ');
    const auto dest = parse_ftn_address(intl->substr(0, blank));
    const auto orig =
        blank == std::string::npos ? std::nullopt : parse_ftn_address(intl->substr(blank + 1));
    if (!dest || !orig) return false;
    *to = *dest;
    *from = *orig;
  } else if (const std::optional<std::string> msgid = kludge_value(text, "MSGID")) {
    if (const auto id = serial_id_address(*msgid)) *from = id->boss();
  }
  if (const auto p = kludge_value(text, "TOPT")) to->point = number_of_text_u16(*p);
  if (const auto p = kludge_value(text, "FMPT")) from->point = number_of_text_u16(*p);
  return true;
}

// The serial of a MSGID its home board wrote ("2:250/1 0000abcd"); 0 for
// one of another form or from another board.
uint32_t version_of(const std::string& msgid, const FtnAddress& home) {
  const std::optional<FtnAddress> from = serial_id_address(msgid);
  if (!from || !(*from == home)) return 0;
  return static_cast<uint32_t>(std::stoul(msgid.substr(msgid.find(' ') + 1), nullptr, 16));
}

bool PacketImport::take_ad(const PackedMessage& m, const FtnText& text, const std::string& msgid,
                           AdNote& ad_note) {
  AdNote* const note = &ad_note;  // its texts move into the ad it becomes
  if (note->kind == NoteKind::kAsk) {
    const std::optional<FtnAddress> asker = serial_id_address(msgid);
    if (!asker) {
      return damaged("a request without its board's MSGID");
    }
    // A board asks for itself: its Origin line, where there is one, says
    // the same board as its MSGID.
    std::string speaker;
    if (!speaks_from_home(msgid, text, *asker, &speaker)) {
      ++run_.tally.refused;
      run_.log.event("net: a request from " + speaker + " in the name of " + asker->text() +
                     " refused");
      return true;
    }
    if (*asker == run_.settings.address || gate_.shut_out(*asker)) return true;
    bool answered = false;
    if (!note_market_request(run_, *asker, &answered)) return false;
    run_.log.event(
        "net: " + asker->text() + " asks for every live ad: " +
        (answered ? "this board's go out again at its next run" : "it was answered today already"));
    return true;
  }
  if (note->kind == NoteKind::kMessage) {
    return damaged("a message in the ads area");
  }
  const FtnAddress home = *serial_id_address(note->net_id);
  if (home == run_.settings.address) {
    ++run_.tally.duplicates;  // our own ad come back round
    return true;
  }
  std::string speaker;
  if (!speaks_from_home(msgid, text, home, &speaker)) {
    ++run_.tally.refused;
    run_.log.event("net: a message from " + speaker + " about the ad " + note->net_id +
                   " refused: only its home board speaks for it");
    return true;
  }
  if (gate_.shut_out(home)) return true;
  std::optional<AdRow> row;
  if (!run_.state.find_ad(note->net_id, &row)) return run_.fail_state();
  if (row && row->home) {
    return damaged("another board speaks for an ad of this board");
  }
  // Packets may come in another order than they were sent: a message older
  // than the last one applied for the ad is no news.
  const uint32_t version = version_of(msgid, home);
  if (row && version != 0 && row->version >= version) {
    ++run_.tally.skipped;
    run_.log.event("net: far ad " + note->net_id + ": an older message skipped");
    return true;
  }
  chunk_ids_.insert(note->net_id);
  AdWrite write;
  write.net_id = note->net_id;
  if (note->kind == NoteKind::kWithdraw) {
    if (!row) {
      // Withdrawn before it arrived: remembered, so that it never arrives.
      AdRow gone;
      gone.net_id = note->net_id;
      gone.withdrawn = true;
      gone.version = version;
      ++run_.tally.skipped;
      return run_.state.put_ad(gone) || run_.fail_state();
    }
    if (row->record_no < 0 || row->withdrawn) {
      ++run_.tally.skipped;
      return true;
    }
    write.category = row->category;
    gate_.withdrawn(home);
    ++run_.tally.far_withdrawn;
    run_.log.event("net: far ad withdrawn " + note->net_id + " from " +
                   run_.categories[static_cast<size_t>(row->category)]);
    AdRow withdrawn = *row;
    withdrawn.version = version;
    withdrawn.withdrawn = true;
    writes_.push_back(PendingWrite{write, withdrawn});
    return (run_.state.put_ad(withdrawn) && run_.state.add_write(write)) || run_.fail_state();
  }
  // Withdrawn, or gone from the file here (deleted by a janitor, expired):
  // an edit on its home board does not bring it back.
  if (row && (row->withdrawn || row->record_no < 0)) {
    ++run_.tally.skipped;
    return true;
  }
  int category = row ? row->category : 0;
  if (category == 0) category = category_of_name(run_.categories, note->category);
  if (category == 0) category = category_of_name(run_.categories, run_.settings.unmatched_category);
  if (category == 0) {
    ++run_.tally.skipped;
    run_.log.event("net: far ad " + note->net_id + " skipped: no category " +
                   quoted(note->category));
    return true;
  }
  // A date ahead of this board's clock would keep the ad first and alive
  // for ever; one past its day limit here is gone already.
  const std::optional<std::string> date =
      bounded_far_date(note->date, run_.now.date, gate_.day_limit(category));
  if (!date) {
    ++run_.tally.skipped;
    run_.log.event("net: far ad " + note->net_id + " skipped: dated " + note->date +
                   ", past the day limit of " + run_.categories[static_cast<size_t>(category)]);
    return true;
  }
  if (!row) {
    bool room = false;
    if (!gate_.room_for(home, &room)) return false;
    if (!room) {
      ++run_.tally.skipped;
      return true;
    }
  }
  AdRecord ad;
  ad.seller = far_name_text(clean_far_text(m.from, kPackedNameWidth), home, kAdSellerWidth);
  ad.date = *date;
  ad.phone = std::move(note->phone);
  ad.extra = std::move(note->extra);
  ad.title = std::move(note->title);
  ad.description = std::move(note->lines);
  ad.price = std::move(note->price);
  const AdBytes bytes = encode_ad(ad);
  write.category = category;
  write.bytes.assign(bytes.begin(), bytes.end());
  AdRow placed;
  if (row) {
    placed = *row;
    ++run_.tally.far_replaced;
    run_.log.event("net: far ad replaced " + note->net_id + " " + quoted(ad.title));
  } else {
    placed.net_id = note->net_id;
    placed.category = category;
    placed.record_no = -1;
    placed.first_msgid = msgid;  // what a buyer's message here answers
    ++run_.tally.imported;
    line_.assign("net: ad imported ").append(note->net_id).append(" \"").append(ad.title);
    line_.append("\" into ").append(run_.categories[static_cast<size_t>(category)]);
    run_.log.event(line_);
  }
  placed.seller = std::move(ad.seller);
  placed.date = std::move(ad.date);
  placed.digest = ad_digest(bytes.data());
  placed.record = write.bytes;
  placed.version = version;
  // A new ad's row and write are stored at the chunk's end, once its
  // place in the file is known (commit_and_write).
  const bool recorded = !row || (run_.state.put_ad(placed) && run_.state.add_write(write));
  writes_.push_back(PendingWrite{std::move(write), std::move(placed)});
  return recorded || run_.fail_state();
}

bool PacketImport::take_netmail(const PackedMessage& m, const FtnText& text,
                                const std::string& msgid, const FtnAddress& from) {
  if (gate_.shut_out(from)) return true;
  std::string why;
  const std::optional<AdNote> note = read_note(text, m.subject, &why);
  if (!note || note->kind != NoteKind::kMessage) {
    return damaged(note ? "an ad sent as netmail" : why);
  }
  std::string recipient = clean_far_text(m.to, kMsgRecipientWidth);
  const std::string sender_name = clean_far_text(m.from, kPackedNameWidth);
  if (recipient.empty() || sender_name.empty()) {
    return damaged("no recipient or sender");
  }
  // A name cut to the width of the packet finds the caller it was cut from,
  // when only one of the names that far boards know starts with it.
  std::vector<std::string> names, sellers;
  if (!run_.state.names_with_prefix(recipient, &names) ||
      !run_.state.home_sellers(recipient, &sellers)) {
    return run_.fail_state();
  }
  // One caller whatever the letter case: the name as this board stores it.
  std::map<std::string, std::string> known;
  for (const std::vector<std::string>* list : {&names, &sellers}) {
    for (const std::string& name : *list) {
      if (caller_key(name.substr(0, recipient.size())) == caller_key(recipient)) {
        known.emplace(caller_key(name), name);
      }
    }
  }
  const auto spelled = known.find(caller_key(recipient));
  if (spelled != known.end()) {
    recipient = spelled->second;
  } else if (known.size() == 1) {
    recipient = known.begin()->second;
  }
  bool here = spelled != known.end() || known.size() == 1;
  if (!here && !callers_.knows(recipient, &here)) return false;
  if (!here) {
    Bounce bounce;
    bounce.to_name = sender_name;
    bounce.address = from.text();
    bounce.subject = clean_far_text(m.subject, kPackedSubjectWidth);
    bounce.reply = msgid;
    bounce.reason = "Your message to " + recipient + " about " + quoted(bounce.subject) +
                    " was not delivered: " + kNoSuchCaller + ".";
    ++run_.tally.bounced;
    run_.log.event("net: netmail for " + recipient + " from " + sender_name + "@" + from.text() +
                   " goes back to its sender: " + kNoSuchCaller);
    return run_.state.add_bounce(bounce) || run_.fail_state();
  }
  MessageRecord message;
  message.recipient = recipient;
  message.sender = far_name_text(sender_name, from, kMsgSenderWidth);
  message.date = note->date;
  message.title = note->title;
  message.price = note->price;
  message.phone = note->phone;
  message.lines = note->lines;
  const MessageBytes bytes = encode_message(message);
  ++run_.tally.delivered;
  run_.log.event("net: netmail delivered to " + recipient + " from " + message.sender + " about " +
                 quoted(message.title));
  // The caller's answer, addressed to the sender, replies to this message.
  return (run_.state.add_delivery(
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) &&
          run_.state.put_thread(recipient, message.sender, msgid)) ||
         run_.fail_state();
}

bool PacketImport::flush() {
  if (!open_) return true;
  open_ = false;
  in_chunk_ = 0;
  chunk_ids_.clear();
  std::vector<PendingWrite> writes = std::move(writes_);
  writes_.clear();
  bool ok;
  if (writes.empty()) {
    ok = run_.state.commit();
    if (!ok) {
      run_.state.rollback();
      run_.fail_state();
    }
  } else {
    ok = commit_and_write(run_, writes);
    writes_made_ = ok;
  }
  ok = ok && finish_deliveries(run_, false);
  run_.log.flush();
  return ok;
}

bool PacketImport::finish() {
  if (!flush()) return false;
  if (!writes_made_) return true;
  if (!run_.state.begin() || !drop_made_writes(run_) || !run_.state.commit()) {
    run_.state.rollback();
    return run_.fail_state();
  }
  writes_made_ = false;
  return true;
}

// Moves a packet that cannot be imported to bad/ beside it; *gone when
// it is no longer where it stood.
bool set_aside(NetRun& run, const IncomingFile& in, const std::string& why, bool* gone) {
  ++run.tally.bad_packets;
  std::string target;
  FileFailure failure;
  *gone = move_to_bad(run.dir.fs(), in.folder, in.name, in.bad_root, &target, &failure);
  const std::string where = in.folder + "/" + shown(in.name);
  run.platform.diagnostic(
      "zobekutl --net: " + where + ": " + why +
      (*gone ? "; moved to " + shown(target) + ", nothing imported from it"
             : "; it cannot be moved aside (" + failure.text() + "), nothing imported"));
  run.log.event("net: bad packet " + shown(in.name) + ": " + why +
                (*gone ? ", moved to bad/" : ""));
  return *gone || run.fail(failure);
}

// Keeps what is not ZOBEK's in the folder for the tosser: the whole file,
// or its header and the given messages.
bool keep_foreign(NetRun& run, File& file, const IncomingFile& in,
                  const std::vector<ByteRange>& ranges, bool whole, const std::string& why) {
  std::string kept_as;
  FileFailure failure;
  if (!keep_packet(run.dir.fs(), file, in.path(), run.settings.foreign, in.name, ranges, whole,
                   &kept_as, &failure)) {
    return run.fail(failure);
  }
  run.notice = true;
  const std::string line = in.folder + "/" + shown(in.name) + ": " + why +
                           ", kept for the tosser as " + run.settings.foreign + "/" +
                           shown(kept_as);
  run.platform.diagnostic("zobekutl --net: " + line);
  run.log.event("net: mail that is not ZOBEK's kept: " + line);
  return true;
}

// Reads the whole packet once to see that it is whole; *why when not.
bool check_packet(File& file, std::string* why) {
  PacketReader reader(file);
  PacketHeader header;
  if (!reader.open(&header, why)) return false;
  PackedMessage m;
  for (;;) {
    switch (reader.next(&m, why)) {
      case PacketReader::Result::kMessage:
        continue;
      case PacketReader::Result::kEnd:
        return true;
      case PacketReader::Result::kBroken:
        return false;
    }
  }
}

// Imports ZOBEK's messages of one packet and keeps the rest; *gone when the
// packet was moved away (to bad/) instead.
bool import_packet(NetRun& run, FarGate& gate, LocalCallers& callers, const IncomingFile& in,
                   bool* gone) {
  const NetSettings& s = run.settings;
  FileSystem& fs = run.dir.fs();
  *gone = false;
  FileFailure failure;
  std::unique_ptr<File> file = open_to_read(fs, in.path(), &failure);
  if (file == nullptr) return run.fail(failure);
  PacketReader reader(*file);
  PacketHeader header;
  std::string why;
  if (!reader.open(&header, &why)) {
    file.reset();
    return set_aside(run, in, "not a packet (" + why + ")", gone);
  }
  // A packet between two other systems, or from another link of the board
  // (an inbound shared with a tosser): not ours to read or judge.
  if (!same_board(header.origin, s.uplink, header.type2plus) ||
      !same_board(header.destination, s.address, header.type2plus)) {
    return keep_foreign(
        run, *file, in, {}, true,
        "a packet from " + header.origin.text() + " for " + header.destination.text());
  }
  if (!same_ignoring_case(header.password, s.password)) {
    why = "wrong password";
  } else if (!check_packet(*file, &why)) {
    why = "a broken packet (" + why + ")";
  } else {
    why.clear();
  }
  if (!why.empty()) {
    file.reset();
    return set_aside(run, in, why, gone);
  }
  run.log.event("net: packet " + shown(in.name) + " read from " + header.origin.text());
  const std::string shown_path = in.folder + "/" + shown(in.name);
  PacketImport import(run, gate, callers, shown_path, header);
  PackedMessage m;
  for (;;) {
    const int64_t begin = reader.position();
    const PacketReader::Result got = reader.next(&m, &why);
    if (got != PacketReader::Result::kMessage) break;
    if (m.over_long) cut_to_widths(&m);
    if (!import.take(m, begin, reader.position())) {
      run.state.rollback();
      return false;
    }
  }
  if (!import.finish()) return false;
  if (!import.damaged_messages().empty()) {
    std::string kept_as;
    // Beside bad/: for a packet of a bundle, in the bundle's folder.
    const std::string folder =
        (in.bad_root.empty() ? in.folder : in.bad_root) + "/" + kDamagedFolder;
    if (!keep_packet(fs, *file, in.path(), folder, in.name, import.damaged_messages(), false,
                     &kept_as, &failure)) {
      return run.fail(failure);
    }
    const size_t n = import.damaged_messages().size();
    run.log.event("net: " + std::to_string(n) +
                  (n == 1 ? " damaged message" : " damaged messages") + " of " + shown(in.name) +
                  " kept as " + folder + "/" + shown(kept_as));
  }
  if (!import.foreign().empty()) {
    const size_t n = import.foreign().size();
    return keep_foreign(run, *file, in,
                        import.any_own() ? import.foreign() : std::vector<ByteRange>{},
                        !import.any_own(),
                        std::to_string(n) + (n == 1 ? " message" : " messages") +
                            " of other areas or for other addresses");
  }
  return true;
}

// Unpacks an ARCmail bundle into a folder of the door directory and reads
// each packet in it as one of the inbound; the bundle goes only once every
// packet in it was taken or kept. One that cannot be read goes to bad/.
bool import_bundle(NetRun& run, FarGate& gate, LocalCallers& callers, const IncomingFile& in,
                   bool* gone) {
  FileSystem& fs = run.dir.fs();
  const std::string unpacked = run.dir.path_of(kBundleFolder);
  FileFailure failure;
  std::vector<std::string> left;
  if (fs.is_folder(unpacked)) {
    // What a killed run unpacked: the bundle is still there to unpack again.
    if (!list_folder(fs, unpacked, &left, &failure)) return run.fail(failure);
    for (const std::string& name : left) {
      if (!remove_file(fs, unpacked + "/" + name, &failure)) return run.fail(failure);
    }
  } else if (!fs.make_folder(unpacked)) {
    return run.fail(FileFailure{unpacked, FileStep::kCreate, fs.last_error()});
  }
  std::vector<std::string> names;
  BundleEntrySink sink;
  sink.make = [&](const std::string& name, std::string* path) -> std::unique_ptr<File> {
    *path = unpacked + "/" + name;
    std::unique_ptr<File> file = fs.create_truncated(*path);
    if (file == nullptr) {
      fail(&failure, *path, FileStep::kCreate, fs.last_error());
    } else if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
    return file;
  };
  std::string why;
  if (!read_zip_bundle(fs, in.path(), sink, &why, &failure)) {
    if (failure.failed()) return run.fail(failure);
    return set_aside(run, in, "not a readable zip bundle (" + shown(why) + ")", gone);
  }
  run.log.event("net: bundle " + shown(in.name) + " unpacked: " + std::to_string(names.size()) +
                (names.size() == 1 ? " file" : " files"));
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    IncomingFile packet{unpacked, name, "", "", '^', in.folder};
    bool moved = false;
    if (!import_packet(run, gate, callers, packet, &moved)) return false;
    if (!moved && !remove_file(fs, packet.path(), &failure)) return run.fail(failure);
  }
  return true;
}

}  // namespace

bool import_all(NetRun& run) {
  FileSystem& fs = run.dir.fs();
  const NetSettings& s = run.settings;
  // What the tosser left for this board is taken as a mailer takes it,
  // under the address's busy flag.
  std::unique_ptr<BusyFlag> busy;
  if (s.via_tosser()) {
    const OutboundNode node = outbound_node(s.tosser_outbound, s.address);
    if (fs.is_folder(node.folder)) {
      switch (take_busy_flag(run, node.busy_flag(), "import", "the tosser is busy", &busy)) {
        case FlagTaken::kTaken:
          break;
        case FlagTaken::kWaits:
          return true;
        case FlagTaken::kFailed:
          return false;
      }
    }
  }
  std::vector<IncomingFile> files;
  FileFailure failure;
  if (!incoming_mail(fs, s, &files, &failure)) return run.fail(failure);
  FarGate gate(run);
  if (!gate.load()) return false;
  LocalCallers callers(run);
  for (const IncomingFile& in : files) {
    if (fs.entry_kind_of(in.path()) != FileKind::kRegular) {
      // Listed, but gone already (taken by a run killed before its list
      // was mended).
      if (!incoming_done(fs, in, true, &failure)) return run.fail(failure);
      continue;
    }
    bool gone = false;
    if (!(is_bundle_name(in.name) ? import_bundle(run, gate, callers, in, &gone)
                                  : import_packet(run, gate, callers, in, &gone))) {
      return false;
    }
    if (!incoming_done(fs, in, gone, &failure)) {
      return run.fail(in.folder + "/" + shown(in.name) + ": read, but " + failure.text());
    }
  }
  return true;
}

}  // namespace zobek
