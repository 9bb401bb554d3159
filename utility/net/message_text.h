// SPDX-License-Identifier: GPL-2.0-or-later
// The text of a message as boards exchange it: lines ended by CR (a LF
// after one is ignored), control lines that start with byte 1 ("kludges",
// not shown to readers), and for a message of a shared area the AREA line
// in front and the tear line, origin line, SEEN-BY and PATH lines at the
// end (a SEEN-BY line that text follows is text). This file reads such a text into its parts and
// writes one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utility/net/ftn_address.h"

namespace zobek {

inline constexpr char kKludgeMark = '\x01';

struct FtnText {
  std::string area;                  // the echo tag; empty for netmail
  std::vector<std::string> kludges;  // each without its byte 1: "MSGID: 2:250/1 0000abcd"
  std::vector<std::string> lines;    // what a reader is shown, tear and origin lines included
  std::vector<std::string> seen_by;  // the SEEN-BY lines, without "SEEN-BY: "
};

FtnText parse_ftn_text(std::string_view text);

// The value of the first control line of that name ("MSGID" finds
// "MSGID: x" and gives "x"; "INTL" finds "INTL x"), or nullopt.
std::optional<std::string> kludge_value(const FtnText& text, std::string_view name);

// The text of a message: "AREA:tag" when area is not empty, the control
// lines, then the lines, each ended by CR.
std::string build_ftn_text(std::string_view area, const std::vector<std::string>& kludges,
                           const std::vector<std::string>& lines);

// What an echomail message of a board that writes it first ends with: the
// tear line, the origin line (its text cut so that the line stays under 80
// characters), SEEN-BY with the board and its uplink, PATH with the board.
std::vector<std::string> echomail_trailer(std::string_view program, std::string_view origin,
                                          const FtnAddress& self, const FtnAddress& uplink);

// "2:250/1 0000abcd": an address and eight hex digits, the form of MSGID and
// of an ad's network id.
std::string serial_id(const FtnAddress& address, uint32_t serial);
// The same with the address already written out.
std::string serial_id(std::string_view address_text, uint32_t serial);
// The same into *id, which keeps its room.
void assign_serial_id(std::string* id, std::string_view address_text, uint32_t serial);
// The address part of such an id; nullopt when it is not of that form.
std::optional<FtnAddress> serial_id_address(std::string_view id);

}  // namespace zobek
