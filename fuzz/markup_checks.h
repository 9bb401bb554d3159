// SPDX-License-Identifier: GPL-2.0-or-later
// What text the programs make for the outside world must be, whatever the
// door's files held: UTF-8 (checked strictly), and for pages and feeds
// markup in which no byte of a file became a tag or a broken reference.
#pragma once

#include <string>
#include <string_view>

namespace zobek::fuzz {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool valid_utf8(std::string_view s);

// A page or a feed (named `name` in messages): valid UTF-8, no control
// byte but tab, CR and LF, every "<" opening a tag, a comment or a
// declaration, and every "&" a character reference.
void check_markup(const std::string& name, std::string_view page);

// Text for inside an element or a quoted attribute: check_markup's rules,
// and no "<", ">", quote or apostrophe at all.
void check_escaped_text(std::string_view text);

// A JSON text: one value, whole, and nothing after it (RFC 8259).
bool valid_json(std::string_view text);

}  // namespace zobek::fuzz
