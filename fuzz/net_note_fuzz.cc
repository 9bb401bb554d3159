// SPDX-License-Identifier: GPL-2.0-or-later
// The text of the network exchange's messages and the door's notes in
// them ("ZOBEK:" lines and the ad's readable lines), on any text a board we
// do not run may send, and on any ad a caller here may have typed.
//
// Input: a byte, the subject up to a NUL, then a message text. Properties:
// - the parts of a text hold no line end;
// - a note read from it keeps to the door's fields (no control byte, no
//   trailing blank, each field within its width, a valid date and network
//   id), and written out again reads back as the same note;
// - an ad or message of this board (its fields taken from the input as the
//   door stores them), written out as a note with the echomail trailer,
//   reads back on the other board as the same note.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shared/records.h"
#include "utility/net/ftn_address.h"
#include "utility/net/message_text.h"
#include "utility/net/zobek_note.h"

namespace zobek::fuzz {
namespace {

const FtnAddress kSelf{2, 250, 1, 0};
const FtnAddress kUplink{2, 250, 0, 0};

std::string without_leading_blanks(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// A message to a seller has no extra field (MessageRecord holds none): a
// far board's "Extra:" line in one is read and goes nowhere. The category
// ends the ZOBEK line after a blank, so blanks in front of it (left where a
// far board's control byte was dropped) cannot travel.
bool same(const AdNote& a, const AdNote& b) {
  return a.kind == b.kind && a.net_id == b.net_id && a.date == b.date &&
         without_leading_blanks(a.category) == without_leading_blanks(b.category) &&
         a.title == b.title && a.price == b.price &&
         (a.kind == NoteKind::kMessage || a.extra == b.extra) && a.phone == b.phone &&
         a.lines == b.lines;
}

std::string described(const AdNote& n) {
  std::string out = "kind " + std::to_string(static_cast<int>(n.kind)) + " id " + shown(n.net_id) +
                    " date " + shown(n.date) + " category " + shown(n.category) + " title " +
                    shown(n.title) + " price " + shown(n.price) + " extra " + shown(n.extra) +
                    " phone " + shown(n.phone);
  for (const std::string& line : n.lines) out += "\n  | " + shown(line);
  return out;
}

void check_field(const std::string& what, const std::string& text, size_t width) {
  FUZZ_CHECK(text.size() <= width,
             what + " of " + std::to_string(text.size()) + ": " + shown(text));
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    FUZZ_CHECK(b >= 32 && b != 127, what + " holds a control byte: " + shown(text));
  }
  FUZZ_CHECK(text.empty() || text.back() != ' ', what + " ends in a blank: " + shown(text));
}

// The note as the other board reads it, after the text went out.
std::optional<AdNote> sent_and_read(const AdNote& note, std::string* why) {
  std::vector<std::string> lines = note_body(note);
  const bool echomail = note.kind != NoteKind::kMessage;
  if (echomail) {
    for (std::string& line : echomail_trailer("ZOBEK", "Demo BBS", kSelf, kUplink)) {
      lines.push_back(std::move(line));
    }
  }
  const std::string text = build_ftn_text(
      echomail ? "ZOBEK_ADS" : "", {"MSGID: " + serial_id(kSelf, 7), note_kludge(note)}, lines);
  return read_note(parse_ftn_text(text), note.title, why);
}

void check_read(std::string_view subject, std::string_view text) {
  const FtnText parts = parse_ftn_text(text);
  for (const auto* list : {&parts.kludges, &parts.lines, &parts.seen_by}) {
    for (const std::string& line : *list) {
      FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a line end in " + shown(line));
    }
  }
  std::string why;
  const std::optional<AdNote> note = read_note(parts, subject, &why);
  if (!note) return;
  check_field("title", note->title, kAdTitleWidth);
  check_field("price", note->price, kAdPriceWidth);
  check_field("extra", note->extra, kAdExtraWidth);
  check_field("phone", note->phone, kAdPhoneWidth);
  check_field("category", note->category, 80);
  for (const std::string& line : note->lines) check_field("line", line, kAdDescriptionWidth);
  // A request for the market carries neither a date nor an ad.
  if (note->kind != NoteKind::kWithdraw && note->kind != NoteKind::kAsk) {
    FUZZ_CHECK(valid_record_date(note->date), "date " + shown(note->date));
  }
  if (note->kind != NoteKind::kMessage && note->kind != NoteKind::kAsk) {
    FUZZ_CHECK(serial_id_address(note->net_id).has_value(), "network id " + shown(note->net_id));
  }
  std::string again_why;
  const std::optional<AdNote> again = sent_and_read(*note, &again_why);
  FUZZ_CHECK(again && same(*again, *note),
             "the note read:\n" + described(*note) +
                 "\nsent on and read again: " + (again ? described(*again) : again_why));
}

// An ad or message of this board with its fields from the input.
void check_own(const uint8_t* data, size_t size) {
  size_t i = 0;
  auto field = [&](size_t width) {
    std::string raw;
    while (i < size && data[i] != '\n' && raw.size() < width + 8) raw.push_back(data[i++]);
    if (i < size) ++i;
    return clean_far_text(raw, width);
  };
  AdNote note;
  note.kind = static_cast<NoteKind>(size > 0 ? data[0] % 4 : 0);
  i = 1;
  if (note.kind != NoteKind::kMessage) note.net_id = serial_id(kSelf, size);
  note.title = field(kAdTitleWidth);
  // A withdrawal names the ad and nothing more.
  if (note.kind != NoteKind::kWithdraw) {
    note.date = "20261221";
    if (note.kind != NoteKind::kMessage) {
      // A category's name as the door reads it: no blank at either end.
      note.category = field(33);
      note.category.erase(0, note.category.find_first_not_of(' '));
      if (note.category.empty()) note.category = "MISC";
      if (note.title.empty()) note.title = "X";
    }
    note.price = field(kAdPriceWidth);
    if (note.kind != NoteKind::kMessage) note.extra = field(kAdExtraWidth);
    note.phone = field(kAdPhoneWidth);
    for (std::string& line : note.lines) line = field(kAdDescriptionWidth);
  }
  std::string why;
  const std::optional<AdNote> read = sent_and_read(note, &why);
  FUZZ_CHECK(read && same(*read, note),
             "sent:\n" + described(note) + "\nread: " + (read ? described(*read) : why));
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string_view subject = input.substr(0, nul);
  const std::string_view text = nul == std::string_view::npos ? "" : input.substr(nul + 1);
  check_read(subject, text);
  check_own(data, size);
  return 0;
}
