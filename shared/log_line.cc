/*
 * Builds one log line as a string: the parts are joined first, the result is cut to the byte
 * limit, and the line end goes on last, so a cut line still has one.
 */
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

std::string iso_8601(const WallTime& time) {
  const int offset = time.utc_offset_minutes;
  // Sign and size are split because dividing a negative offset would put a minus in both parts:
  // -90 is written -01:30.
  const int magnitude = offset < 0 ? -offset : offset;
  return zero_padded(time.date.year, 4) + "-" + two_digits(time.date.month) + "-" +
         two_digits(time.date.day) + "T" + two_digits(time.hour) + ":" + two_digits(time.minute) +
         ":" + two_digits(time.second) + (offset < 0 ? "-" : "+") + two_digits(magnitude / 60) +
         ":" + two_digits(magnitude % 60);
}

std::string log_line(const WallTime& time, std::string_view program, std::string_view caller,
                     std::string_view text) {
  std::string line = iso_8601(time) + " " + printable_text(program);
  const std::string who = sysop_text(caller);
  if (!who.empty()) line += " [" + who + "]";
  line += " " + sysop_text(text);
  const size_t room = kMaxLogLineBytes - 1;  // the line end
  if (line.size() > room) {
    // With 399 bytes of room the cut starts at 396, so text, mark and line end come to 400 at
    // most.
    size_t cut = room - kCutMark.size();
    // Never half a character: the cut goes back to the start of one.
    while (cut > 0 && continues_character(line[cut])) --cut;
    line.resize(cut);
    line += kCutMark;
  }
  line += "\n";
  return line;
}

}  // namespace zobek
