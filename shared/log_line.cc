// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/log_line.h"

#include <cstdint>

#include "shared/sysop_text.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr std::string_view kCutMark = "...";

// In UTF-8 the bytes of a character after its first have the form 10xxxxxx.
bool continues_character(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

namespace {

// Two digits with a leading zero, as two_digits gives them.
void append_two_digits(std::string& out, int n) {
  if (n < 0 || n > 99) {
    out += two_digits(n);
    return;
  }
  out.push_back(static_cast<char>('0' + n / 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

void append_iso_8601(std::string& out, const WallTime& time) {
  const int offset = time.utc_offset_minutes;
  const int magnitude = offset < 0 ? -offset : offset;
  const int year = time.date.year;
  if (year >= 0 && year <= 9999) {
    append_two_digits(out, year / 100);
    append_two_digits(out, year % 100);
  } else {
    out += zero_padded(year, 4);
  }
  out.push_back('-');
  append_two_digits(out, time.date.month);
  out.push_back('-');
  append_two_digits(out, time.date.day);
  out.push_back('T');
  append_two_digits(out, time.hour);
  out.push_back(':');
  append_two_digits(out, time.minute);
  out.push_back(':');
  append_two_digits(out, time.second);
  out.push_back(offset < 0 ? '-' : '+');
  append_two_digits(out, magnitude / 60);
  out.push_back(':');
  append_two_digits(out, magnitude % 60);
}

}  // namespace

std::string iso_8601(const WallTime& time) {
  std::string out;
  append_iso_8601(out, time);
  return out;
}

void append_log_line(std::string& out, const WallTime& time, std::string_view program,
                     std::string_view caller, std::string_view text) {
  const size_t start = out.size();
  append_iso_8601(out, time);
  out.push_back(' ');
  append_printable_text(out, program);
  const size_t bracket = out.size();
  out += " [";
  const size_t who = out.size();
  append_sysop_text(out, caller);
  if (out.size() == who) {
    out.resize(bracket);  // an empty caller leaves the brackets out
  } else {
    out.push_back(']');
  }
  out.push_back(' ');
  append_sysop_text(out, text);
  const size_t room = kMaxLogLineBytes - 1;  // the line end
  if (out.size() - start > room) {
    size_t cut = room - kCutMark.size();
    // Never half a character: the cut goes back to the start of one.
    while (cut > 0 && continues_character(out[start + cut])) --cut;
    out.resize(start + cut);
    out += kCutMark;
  }
  out.push_back('\n');
}

std::string log_line(const WallTime& time, std::string_view program, std::string_view caller,
                     std::string_view text) {
  std::string line;
  append_log_line(line, time, program, caller, text);
  return line;
}

}  // namespace zobek
