// SPDX-License-Identifier: GPL-2.0-or-later
// Text from the door's files and its callers on its way to the sysop: the
// log, which he follows with `tail -f`, and the utility's reports. A
// caller's name or an ad's title is his own text; a control byte in it
// (ESC, a line end) would let him forge a log line or drive the sysop's
// terminal, so every control byte is dropped, as the caller's input fields
// take none. The door's texts are CP437, the sysop's terminal and files
// UTF-8: what is left is turned into the UTF-8 form of its CP437 character,
// which also keeps every byte from 128 up from reaching a terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

// The text without its control bytes: codes 0..31 and 127.
std::string printable_text(std::string_view text);

// printable_text of CP437 text, as UTF-8.
std::string sysop_text(std::string_view cp437);

// The same two, appended to `out` (for a line built in one reused buffer).
void append_printable_text(std::string& out, std::string_view text);
void append_sysop_text(std::string& out, std::string_view cp437);

}  // namespace zobek
