// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/drop_file_checks.h"

#include <string>

#include "fuzz/fuzz_check.h"

namespace zobek::fuzz {
namespace {

struct Parsed {
  bool ok = false;
  DropFileCaller caller;
};

Parsed parsed(DropFileParser parse, std::string_view bytes, NameChoice name) {
  Parsed p;
  p.ok = parse(bytes, name, &p.caller);
  return p;
}

// Called without the name to compare the two name choices, and with it to compare a variant with
// its original under one choice.
bool same(const DropFileCaller& a, const DropFileCaller& b, bool with_name) {
  return (!with_name || a.name == b.name) && a.minutes_left == b.minutes_left && a.ansi == b.ansi &&
         a.node == b.node && a.user_record == b.user_record && a.comm_type == b.comm_type &&
         a.handle == b.handle;
}

std::string described(const Parsed& p) {
  return std::string(p.ok ? "read" : "refused") + " name \"" + shown(p.caller.name) +
         "\" minutes " + std::to_string(p.caller.minutes_left) + " ansi " +
         std::to_string(p.caller.ansi) + " node " + std::to_string(p.caller.node) + " user " +
         std::to_string(p.caller.user_record) + " comm " + std::to_string(p.caller.comm_type) +
         " handle " + std::to_string(p.caller.handle);
}

// Without the cast a byte above 127 would be negative where char is signed and would pass for a
// control code: 0xE9 would be -23.
bool blank_or_control(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void check_text_drop_file(const char* file, DropFileParser parse, std::string_view bytes) {
  const std::string name = file;
  const Parsed real = parsed(parse, bytes, NameChoice::kRealName);
  const Parsed handle = parsed(parse, bytes, NameChoice::kHandle);

  for (const Parsed* p : {&real, &handle}) {
    if (!p->ok) continue;
    const std::string& n = p->caller.name;
    FUZZ_CHECK(!n.empty() && !blank_or_control(n.front()) && !blank_or_control(n.back()),
               name + ": caller name \"" + shown(n) + "\"");
    // A name is only a name: no control byte and no 8-bit CSI or OSC is left
    // in it (the other bytes from 128 to 159 are CP437 letters).
    for (const char ch : n) {
      const auto c = static_cast<unsigned char>(ch);
      FUZZ_CHECK(c >= 32 && c != 127 && c != 0x9b && c != 0x9d,
                 name + ": a control byte in the caller name \"" + shown(n) + "\"");
    }
    FUZZ_CHECK(p->caller.minutes_left >= 1 && p->caller.minutes_left <= 1440,
               name + ": " + described(*p));
  }
  // The name choice picks a name, nothing else; both agree when the file is
  // refused for something other than the name.
  if (real.ok && handle.ok) {
    FUZZ_CHECK(same(real.caller, handle.caller, false),
               name + ": real name " + described(real) + ", handle " + described(handle));
  }

  const std::string lf = replaced(bytes, "\r\n", "\n");
  const std::string crlf = replaced(lf, "\n", "\r\n");
  const std::string after_eof = std::string(bytes) + "\x1a" + "9\r\nJUNK\r\n" + std::string(bytes);
  for (const auto& [how, variant] : {std::pair<const char*, const std::string*>{"LF", &lf},
                                     {"CR LF", &crlf},
                                     {"^Z and more", &after_eof}}) {
    for (NameChoice choice : {NameChoice::kRealName, NameChoice::kHandle}) {
      const Parsed& original = choice == NameChoice::kRealName ? real : handle;
      const Parsed other = parsed(parse, *variant, choice);
      // A field read with its ending CR differs from one read without it
      // only in that CR, which every field drops.
      FUZZ_CHECK(other.ok == original.ok && same(other.caller, original.caller, true),
                 name + " with " + how + " line ends: " + described(other) +
                     "; as written: " + described(original));
    }
  }
}

}  // namespace zobek::fuzz
