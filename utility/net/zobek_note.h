// SPDX-License-Identifier: GPL-2.0-or-later
// What the door's network messages say: an ad (new or replaced), the
// withdrawal of an ad, and a message to a seller or a reply to a buyer.
// Each is a readable text for anyone who reads the area in an ordinary
// message reader, and carries in its own control line, "ZOBEK:", what the
// importing board needs beyond that text:
//   ZOBEK: AD <home address> <serial> <YYYYMMDD> <category name>
//   ZOBEK: REPLACE <home address> <serial> <YYYYMMDD> <category name>
//   ZOBEK: WITHDRAW <home address> <serial>
//   ZOBEK: MESSAGE <YYYYMMDD>
//   ZOBEK: ASK
// "<home address> <serial>" is the ad's network id: the board it was placed
// on and a number of that board's own. The rest of an ad travels in the
// text: labelled lines, a blank line, the six description lines.
//
// Reading is strict: a note that does not have exactly this form is
// refused as damaged, and every text it gives is cut to its field's width
// with control bytes dropped, since it comes from a board we do not run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "shared/date_format.h"
#include "shared/records.h"
#include "utility/net/message_text.h"

namespace zobek {

// kAsk: a board asks every home board of the area to send its live ads
// again ("ZOBEK: ASK").
enum class NoteKind { kAd, kReplace, kWithdraw, kMessage, kAsk };

struct AdNote {
  NoteKind kind = NoteKind::kAd;
  std::string net_id;  // "2:250/1 0000abcd"; empty for kMessage
  std::string date;    // YYYYMMDD: placed on the home board / written
  std::string category;
  std::string title;  // the subject
  std::string price;
  std::string extra;
  std::string phone;  // empty: the seller is reached by message
  std::array<std::string, kAdDescriptionLines> lines;
  // A withdrawal: who withdrew the ad, as its text says.
  std::string withdrawn_by = "its seller";
};

// The ZOBEK control line of a note (without byte 1).
std::string note_kludge(const AdNote& note);
// The same line appended to `out`.
void append_note_kludge(std::string& out, const AdNote& note);
// The readable lines of a note, before the tear line.
std::vector<std::string> note_body(const AdNote& note, DateFormat format = DateFormat::kMdy);
// The same lines appended to `out`, each ended by a carriage return as a
// message's text holds them: for an export that builds a million texts in
// one buffer.
void append_note_body(std::string& out, const AdNote& note, DateFormat format);

// Reads a note from a message's parts: the ZOBEK line, the subject and the
// text. nullopt with *why when there is no ZOBEK line or it is damaged.
std::optional<AdNote> read_note(const FtnText& text, std::string_view subject, std::string* why);

// A text from another board made fit for the door's files and screens:
// control bytes (0..31, 127) dropped, cut to width characters, trailing
// blanks cut.
std::string clean_far_text(std::string_view text, size_t width);

// True for eight digits that form a date of the calendar's range.
bool valid_record_date(std::string_view date);

}  // namespace zobek
