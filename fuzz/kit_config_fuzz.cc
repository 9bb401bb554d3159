// SPDX-License-Identifier: GPL-2.0-or-later
// The kit configuration reader on any text.
//
// Properties: a refused file gets one message that names the file and a
// line of it and holds nothing but printable ASCII (a wrong file given as
// the configuration, such as a drop file with a password, must not reach
// the board's log), quoting at most a short start of what it found; every
// value read is within its bounds; the same settings come from the file
// with CR LF line ends and with its letters in the other case, since names
// and words are matched ignoring case; the utility's reader of date_format
// alone reads the date format the door reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "door/kit/kit_config.h"
#include "fuzz/fuzz_check.h"
#include "utility/common/kit_dates.h"

namespace zobek::fuzz {
namespace {

struct Parsed {
  bool ok = false;
  KitConfig config;
  std::string error;
};

Parsed parsed(std::string_view text) {
  Parsed p;
  p.ok = parse_kit_config(text, "zobek.cfg", &p.config, &p.error);
  return p;
}

bool same(const KitConfig& a, const KitConfig& b) {
  return a.caller == b.caller && a.caller_line == b.caller_line && a.socket == b.socket &&
         a.drop_file == b.drop_file && a.caller_name == b.caller_name &&
         a.caller_charset == b.caller_charset && a.local_graphics == b.local_graphics &&
         a.keyboard_timeout == b.keyboard_timeout && a.date_format == b.date_format &&
         a.list_order == b.list_order;
}

size_t line_count(std::string_view text) {
  size_t n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

void check_error(const Parsed& p, std::string_view text) {
  const std::string prefix = "Kit configuration zobek.cfg, line ";
  FUZZ_CHECK(p.error.rfind(prefix, 0) == 0, "message " + shown(p.error));
  size_t at = prefix.size();
  int line = 0;
  while (at < p.error.size() && p.error[at] >= '0' && p.error[at] <= '9') {
    line = line * 10 + (p.error[at++] - '0');
  }
  FUZZ_CHECK(line >= 1 && static_cast<size_t>(line) <= line_count(text), "message " + p.error);
  for (char c : p.error) {
    FUZZ_CHECK(c >= 32 && c <= 126, "a byte outside printable ASCII in " + shown(p.error));
  }
  // The longest message quotes a short excerpt; nothing of a line beyond it.
  FUZZ_CHECK(p.error.size() <= prefix.size() + 6 + 80 + 16 + 5,
             "message of " + std::to_string(p.error.size()) + " characters: " + p.error);
}

void check_values(const KitConfig& c) {
  FUZZ_CHECK(!c.caller.empty(), "empty caller");
  for (char ch : c.caller) FUZZ_CHECK(!(ch >= 'A' && ch <= 'Z'), "caller " + shown(c.caller));
  FUZZ_CHECK(c.socket >= -1 && c.socket <= 65535, "socket " + std::to_string(c.socket));
  FUZZ_CHECK(c.keyboard_timeout >= 0 && c.keyboard_timeout <= 1440,
             "keyboard_timeout " + std::to_string(c.keyboard_timeout));
  FUZZ_CHECK(c.caller_line >= 0, "caller line");
}

std::string other_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Parsed p = parsed(text);
  if (p.ok) {
    check_values(p.config);
    // The utility, which reads the date format alone, reads the same one.
    zobek::DateFormat format = zobek::DateFormat::kMdy;
    std::string error;
    FUZZ_CHECK(zobek::parse_kit_date_format(text, "zobek.cfg", &format, &error) &&
                   format == p.config.date_format,
               "the utility reads date_format " + std::string(zobek::date_format_word(format)) +
                   " " + shown(error) + ", the door " +
                   zobek::date_format_word(p.config.date_format));
  } else {
    check_error(p, text);
  }
  const Parsed crlf = parsed(replaced(text, "\n", "\r\n"));
  FUZZ_CHECK(crlf.ok == p.ok && same(crlf.config, p.config) && crlf.error == p.error,
             "with CR LF: " + shown(crlf.error) + " / as written: " + shown(p.error));
  const Parsed flipped = parsed(other_case(text));
  FUZZ_CHECK(flipped.ok == p.ok && same(flipped.config, p.config),
             "in the other case: " + shown(flipped.error) + " / as written: " + shown(p.error));
  return 0;
}
