// SPDX-License-Identifier: GPL-2.0-or-later
// Text of the door's files as it goes into a page or the feed. The files
// hold CP437 bytes typed by callers (and colour codes typed by the sysop);
// a page is UTF-8 HTML. No byte an ad holds may become markup, so every
// text from a file passes through here on its way out, and nothing else
// ever puts file bytes into a page.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

// Appends the bytes as page text: colour codes ("@X" and two upper-case hex
// digits) taken out, control bytes (0..31, 127) dropped, 128..255 as their
// CP437 characters in UTF-8, and < > & " ' as character references. The
// result is safe inside an element and inside a quoted attribute, in HTML
// and in XML alike.
void append_web_text(std::string* out, std::string_view bytes);
std::string web_text(std::string_view bytes);

// The same text unescaped, for the search index, which the site's script
// only ever puts into a page as text: colour codes out, control bytes
// (tabs and line ends among them) dropped, CP437 as UTF-8.
std::string unmarked_text(std::string_view bytes);

// The same escaping for text that already is UTF-8 (the sysop's --board-url).
std::string escape_utf8(std::string_view text);

}  // namespace zobek
