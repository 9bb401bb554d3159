// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/report/report_text.h"

#include <vector>

#include "shared/records.h"
#include "shared/sysop_text.h"
#include "shared/text.h"
#include "utility/common/count_text.h"
#include "utility/common/record_rules.h"

namespace zobek {
namespace {

constexpr size_t kNameColumn = 20;

std::string right(const std::string& text, size_t width) {
  // Text wider than the column is returned whole, so a large number shifts its row rather than
  // lose digits.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string number(int64_t n, size_t width) { return right(text_of_number(n), width); }

// A UTF-8 text cut to at most `width` characters.
std::string cut_to(const std::string& utf8, size_t width) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. Cutting "aéb" to 2 thus
    // stops at the b, after 3 bytes, and never inside the é.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (characters == width) return utf8.substr(0, i);
    ++characters;
  }
  return utf8;
}

size_t characters_of(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A finding on lines of at most 80 columns, broken at blanks: "  " before
// the first, four blanks before the others.
std::string wrapped(const std::string& text) {
  constexpr size_t kWidth = 80;
  std::string out;
  std::string line = "  ";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const bool fresh = line.find_first_not_of(' ') == std::string::npos;
    if (!fresh && line.size() + 1 + characters_of(word) > kWidth) {
      out += line + "\n";
      line = "    ";
    } else if (!fresh) {
      line += " ";
    }
    line += word;
    at = end + 1;
  }
  return out + line + "\n";
}

std::string category_row(const CategorySurvey& c) {
  std::string name = cut_to(sysop_text(c.name), kNameColumn);
  name += std::string(kNameColumn - characters_of(name), ' ');
  // A suspect limit removes nothing for age: its number means nothing.
  std::string row = two_digits(c.number) + " " + name +
                    (c.day_limit.suspect ? right("?", 4) : number(c.day_limit.days, 4));
  if (!c.state.exists) return row + "   no file\n";
  row += number(c.live, 7) + number(c.deleted, 8) + number(c.expired, 8);
  if (!c.oldest_live.empty()) {
    row += "  " + left(report_date(c.oldest_live), 10) + " " + report_date(c.newest_live);
  }
  return row + "\n";
}

// What the next run does to one ad file or MESS.DAT.
std::string next_run_line(const std::string& file, bool exists, bool read_only, bool compacted,
                          int64_t deleted, int64_t expired, int64_t bytes, const char* what,
                          const char* deleted_word, const std::string& why_left) {
  std::string line = "  " + file + ": ";
  // An absent file yields no line at all, so a caller can append the result without a test of its
  // own.
  if (!exists) return "";
  if (read_only) return line + "read-only, left as it is\n";
  if (compacted) {
    return line + "compacted, removing " + text_of_number(deleted) + " " + deleted_word + " and " +
           text_of_number(expired) + " expired " + what + " (" + text_of_number(bytes) +
           " bytes now)\n";
  }
  return line + "left as it is (" + why_left + ")\n";
}

std::string ads_section(const DirectorySurvey& s) {
  std::string out =
      "Ads" + std::string(kNameColumn, ' ') + "days   live deleted expired  oldest     newest\n";
  for (const CategorySurvey& c : s.categories) out += category_row(c);
  return out;
}

std::string messages_section(const DirectorySurvey& s) {
  const MessageSurvey& m = s.messages;
  std::string out = "\nMessages (MESS.DAT";
  if (!m.state.exists) return out + "): no file\n";
  out += ", " + text_of_number(m.state.bytes) + " bytes): " + text_of_number(m.total) +
         " in all, " + text_of_number(m.read) + " read, " + text_of_number(m.live) + " live\n";
  out += "  " + text_of_number(m.expired) + " of the live ones expired" +
         (!s.config_read ? std::string(" (age limit unknown: ZOBEK.CNF cannot be read)")
          : s.message_expiry_days.suspect
              ? std::string(" (the age limit looks like a typo: none removed for age)")
          : s.message_expiry_days.days == 0
              ? std::string(" (no age limit)")
              : " (age limit " + text_of_number(s.message_expiry_days.days) + " days)") +
         "\n";
  if (!m.recipients.empty()) out += "Live mail for:\n";
  for (const RecipientCount& r : m.recipients) {
    out += "  " + sysop_text(r.name) + ": " + text_of_number(r.live) + "\n";
  }
  return out;
}

std::string names_section(const NamesSurvey& n) {
  std::string out = "\nNames index (MESSNAME.DAT";
  if (!n.state.exists) {
    out += "): no file";
  } else {
    out += ", " + text_of_number(n.state.bytes) +
           " bytes): " + count_of(n.entries, "entry", "entries") + ", " +
           text_of_number(n.live_entries) + " live";
  }
  // A missing index agrees too when there is no live mail, as both lists are then empty.
  if (n.stale.empty() && n.missing.empty()) return out + "; agrees with MESS.DAT\n";
  out += "\n";
  for (const std::string& name : n.stale) {
    out += "  lists " + sysop_text(name) + ", who has no live mail\n";
  }
  for (const std::string& name : n.missing) {
    out += "  misses " + sysop_text(name) + ", who has live mail (not shown at sign-on)\n";
  }
  return out + "  (the next run rebuilds it from MESS.DAT)\n";
}

std::string flags_section(const DirectorySurvey& s) {
  std::string out = "\nDeletion flags (DELTRK.DAT";
  out += s.flags_file_exists ? "): " : ", no file: the next run raises all): ";
  std::vector<std::string> raised;
  for (int n = 1; n <= static_cast<int>(kDeletionFlagsSize); ++n) {
    if (s.flags[n] == 0) continue;
    // Flags up to kCategoryCount stand for ad files; of those above, kMessFlag is the message file
    // and what remains is the names index.
    raised.push_back(n <= kCategoryCount ? ad_file_name(n)
                                         : (n == kMessFlag ? kMessageFile : kMessageNameFile));
  }
  if (raised.empty()) return out + "none raised\n";
  out += "raised for\n ";
  // The column starts at 1 for the blank already written. An item such as " AD05.dat," takes 10,
  // so seven bring the line to column 71 and the eighth, which would reach 81, wraps.
  size_t column = 1;
  for (size_t i = 0; i < raised.size(); ++i) {
    const std::string item = " " + raised[i] + (i + 1 < raised.size() ? "," : "");
    if (column + item.size() > 78) {
      out += "\n ";
      column = 1;
    }
    out += item;
    column += item.size();
  }
  return out + "\n";
}

std::string next_run_section(const DirectorySurvey& s) {
  const std::string heading = "\nThe next compaction\n";
  if (!s.next_run_stops.empty()) return heading + "  stops at once: " + s.next_run_stops + "\n";
  std::string out;
  const MessageSurvey& m = s.messages;
  out += next_run_line(kMessageFile, m.state.exists, m.state.read_only, m.compacted_next_run,
                       m.read, m.expired, m.state.bytes, "messages", "read",
                       "no deletion flag and the first message within its age limit");
  if (m.state.exists) {
    out += "  MESSNAME.DAT: rebuilt from MESS.DAT\n";
  } else if (s.names.state.exists) {
    out += "  MESSNAME.DAT: erased, as there is no MESS.DAT\n";
  }
  for (const CategorySurvey& c : s.categories) {
    if (c.state.exists && !category_compacted(c.day_limit)) {
      out += "  " + c.file + ": never compacted (day limit 0)\n";
      continue;
    }
    out += next_run_line(c.file, c.state.exists, c.state.read_only, c.compacted_next_run, c.deleted,
                         c.expired, c.state.bytes, "ads", "deleted",
                         c.live + c.deleted == 0 ? std::string("no records")
                         : c.day_limit.suspect
                             ? std::string("no deletion flag; its day limit looks like a typo")
                             : "no deletion flag and the first ad within " +
                                   text_of_number(c.day_limit.days) + " days");
  }
  return heading + (out.empty() ? "  has no file to work on\n" : out);
}

}  // namespace

std::string report_text(const DirectorySurvey& s) {
  std::string out =
      "ZOBEK door directory on " + report_date(stored_date(s.today)) + ": " +
      (s.door_in_use ? "a door session is in progress now\n" : "no door session now\n");
  out += "\n" + ads_section(s) + messages_section(s) + names_section(s.names) +
         callers_section(s.callers) + flags_section(s) + next_run_section(s);
  // The same findings as the JSON's problems, word for word.
  if (!s.problems.empty()) {
    out += "\nProblems\n";
    for (const std::string& problem : s.problems) out += wrapped(problem);
  }
  return out;
}

}  // namespace zobek
