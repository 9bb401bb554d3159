// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's name as the door keeps it: what a drop file gives, cleaned of
// every control byte and escape sequence before it is stored, shown, logged
// or sent; and the one comparison of a caller's name with a stored one
// (a seller, a recipient, a janitor), in which letter case does not count,
// so that "Jane Roe" from one drop file and "JANE ROE" from another are one
// caller.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

// The widest name the door stores whole: the seller, sender and recipient
// fields and the entries of the names index are this wide.
inline constexpr size_t kMaxStoredName = 40;

// The name without C0 bytes, DEL and escape sequences, each of which is
// dropped whole: ESC [ ... final byte, ESC ] ... BEL or ESC \, the other
// string sequences (ESC P, X, ^, _), ESC and one byte, and the 8-bit CSI
// (155) and OSC (157, to BEL or ST 156). The other bytes from 128 to 159 are
// the CP437 letters a name is written with (Müller, Émile) and stay. Blanks
// are then cut from both ends.
std::string clean_caller_name(std::string_view raw);

// Whether the two names are one caller's: equal once blanks at their ends
// are cut, a..z counting as A..Z and the CP437 letters in both cases as
// their capitals (á as Á).
bool same_caller(std::string_view a, std::string_view b);

// The name as same_caller compares it, for sets and maps of callers: two
// names are one caller's exactly when their keys are equal.
std::string caller_key(std::string_view name);

}  // namespace zobek
