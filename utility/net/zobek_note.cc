// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/zobek_note.h"

#include <algorithm>

#include "shared/sysop_text.h"
#include "shared/text.h"

namespace zobek {
namespace {

constexpr const char* kPriceLabel = "Price:    ";
constexpr const char* kExtraLabel = "Extra:    ";
constexpr const char* kPhoneLabel = "Phone:    ";
constexpr const char* kCategoryLabel = "Category: ";
constexpr const char* kPlacedLabel = "Placed:   ";
constexpr const char* kNoPhoneLine =
    "No phone given: leave a message for the seller in the ads door.";
constexpr const char* kWithdrawnLine = "This ad has been withdrawn by ";
constexpr const char* kAskLine =
    "This board asks every board of the area to send its live ads again.";

const char* verb_of(NoteKind kind) {
  switch (kind) {
    case NoteKind::kAd:
      return "AD";
    case NoteKind::kReplace:
      return "REPLACE";
    case NoteKind::kWithdraw:
      return "WITHDRAW";
    case NoteKind::kMessage:
      return "MESSAGE";
    case NoteKind::kAsk:
      return "ASK";
  }
  return "";
}

// Splits off the first blank-separated word of *rest.
std::string take_word(std::string_view* rest) {
  while (!rest->empty() && rest->front() == ' ') rest->remove_prefix(1);
  // When no blank follows, find() gives npos and the word runs to the end of the line; an empty
  // rest gives an empty word.
  const size_t end = std::min(rest->find(' '), rest->size());
  std::string word(rest->substr(0, end));
  rest->remove_prefix(end);
  while (!rest->empty() && rest->front() == ' ') rest->remove_prefix(1);
  return word;
}

// The value of the first line that starts with label, within lines [0, end).
std::optional<std::string> labelled(const std::vector<std::string>& lines, size_t end,
                                    std::string_view label) {
  for (size_t i = 0; i < end; ++i) {
    if (std::string_view(lines[i]).substr(0, label.size()) == label) {
      return lines[i].substr(label.size());
    }
  }
  return std::nullopt;
}

}  // namespace

std::string clean_far_text(std::string_view text, size_t width) {
  // Control bytes go before the cut, so width counts only characters that stay; trimming last also
  // removes blanks that the cut left at the end.
  std::string out = printable_text(text);
  out.resize(std::min(out.size(), width));
  trim_right(out);
  return out;
}

bool valid_record_date(std::string_view date) {
  if (date.size() != 8 ||
      !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // Only digits reach this point, so stoi cannot throw.
  const int month = std::stoi(std::string(date.substr(4, 2)));
  const int day = std::stoi(std::string(date.substr(6, 2)));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void append_note_kludge(std::string& out, const AdNote& note) {
  out.append("ZOBEK: ").append(verb_of(note.kind));
  if (note.kind == NoteKind::kMessage) {
    out.append(" ").append(note.date);
    return;
  }
  if (note.kind == NoteKind::kAsk) return;
  out.append(" ").append(note.net_id);
  if (note.kind == NoteKind::kWithdraw) return;
  out.append(" ").append(note.date).append(" ").append(note.category);
}

std::string note_kludge(const AdNote& note) {
  std::string k;
  append_note_kludge(k, note);
  return k;
}

namespace {

// Gives each line of the note's body in turn to `line`, as a label and a
// value that follows it.
template <typename Line>
void each_body_line(const AdNote& note, DateFormat format, Line&& line) {
  if (note.kind == NoteKind::kWithdraw) {
    line(kWithdrawnLine, note.withdrawn_by, ".");
    return;
  }
  if (note.kind == NoteKind::kAsk) {
    line(kAskLine, "", "");
    return;
  }
  if (note.kind != NoteKind::kMessage) line(kCategoryLabel, note.category, "");
  line(kPriceLabel, "$", note.price);
  if (note.kind != NoteKind::kMessage) line(kExtraLabel, note.extra, "");
  if (!note.phone.empty()) {
    line(kPhoneLabel, note.phone, "");
  } else if (note.kind != NoteKind::kMessage) {
    line(kNoPhoneLine, "", "");
  }
  // In the board's date format; the ZOBEK control line keeps its own.
  if (note.kind != NoteKind::kMessage) line(kPlacedLabel, format_date(note.date, format), "");
  line("", "", "");
  for (const std::string& l : note.lines) line(l, "", "");
  line("", "", "");
}

}  // namespace

std::vector<std::string> note_body(const AdNote& note, DateFormat format) {
  std::vector<std::string> out;
  each_body_line(note, format, [&](std::string_view a, std::string_view b, std::string_view c) {
    out.emplace_back(a).append(b).append(c);
  });
  return out;
}

void append_note_body(std::string& out, const AdNote& note, DateFormat format) {
  each_body_line(note, format, [&](std::string_view a, std::string_view b, std::string_view c) {
    out.append(a).append(b).append(c).push_back('\r');
  });
}

std::optional<AdNote> read_note(const FtnText& text, std::string_view subject, std::string* why) {
  const std::optional<std::string> kludge = kludge_value(text, "ZOBEK");
  if (!kludge) {
    *why = "no ZOBEK line";
    return std::nullopt;
  }
  std::string_view rest(*kludge);
  const std::string verb = take_word(&rest);
  AdNote note;
  if (verb == "AD") {
    note.kind = NoteKind::kAd;
  } else if (verb == "REPLACE") {
    note.kind = NoteKind::kReplace;
  } else if (verb == "WITHDRAW") {
    note.kind = NoteKind::kWithdraw;
  } else if (verb == "MESSAGE") {
    note.kind = NoteKind::kMessage;
  } else if (verb == "ASK") {
    note.kind = NoteKind::kAsk;
    return note;
  } else {
    *why = "unknown ZOBEK line";
    return std::nullopt;
  }
  if (note.kind != NoteKind::kMessage) {
    const std::string address = take_word(&rest);
    const std::string serial = take_word(&rest);
    note.net_id = address + " " + serial;
    if (!serial_id_address(note.net_id)) {
      *why = "a damaged network id";
      return std::nullopt;
    }
  }
  note.title = clean_far_text(subject, kAdTitleWidth);
  if (note.kind == NoteKind::kWithdraw) return note;
  note.date = take_word(&rest);
  if (!valid_record_date(note.date)) {
    *why = "a damaged date";
    return std::nullopt;
  }
  if (note.kind != NoteKind::kMessage) {
    // The category name is the rest of the line; it may hold blanks.
    note.category = clean_far_text(rest, 80);
    if (note.category.empty()) {
      *why = "no category";
      return std::nullopt;
    }
  }
  // The labelled lines stand before the first blank line; the six lines of
  // text follow it.
  const auto blank = std::find(text.lines.begin(), text.lines.end(), std::string());
  const size_t head = static_cast<size_t>(blank - text.lines.begin());
  if (blank == text.lines.end() || text.lines.size() - head - 1 < kAdDescriptionLines) {
    *why = "fewer than six lines of text";
    return std::nullopt;
  }
  std::string price = labelled(text.lines, head, kPriceLabel).value_or("");
  if (!price.empty() && price.front() == '$') price.erase(0, 1);
  note.price = clean_far_text(price, kAdPriceWidth);
  note.extra = clean_far_text(labelled(text.lines, head, kExtraLabel).value_or(""), kAdExtraWidth);
  note.phone = clean_far_text(labelled(text.lines, head, kPhoneLabel).value_or(""), kAdPhoneWidth);
  for (size_t i = 0; i < kAdDescriptionLines; ++i) {
    note.lines[i] = clean_far_text(text.lines[head + 1 + i], kAdDescriptionWidth);
  }
  if (note.kind != NoteKind::kMessage && note.title.empty()) {
    *why = "no title";
    return std::nullopt;
  }
  return note;
}

}  // namespace zobek
