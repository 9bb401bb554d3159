// SPDX-License-Identifier: GPL-2.0-or-later
// A network address of a board, zone:net/node.point, as the settings, the
// packets and the control lines of messages write it. Each part is a 16-bit
// number; the point is left out when it is 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zobek {

struct FtnAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;

  friend bool operator==(const FtnAddress&, const FtnAddress&) = default;

  // "2:250/1" or "2:250/1.3".
  std::string text() const;
  // Without the point: "2:250/1" (the form of the INTL line).
  std::string node_text() const;
  // The same board without its point.
  FtnAddress boss() const { return FtnAddress{zone, net, node, 0}; }
};

// Parses exactly "zone:net/node" or "zone:net/node.point" (decimal, each part
// 0..65535, zone and net not 0); nothing before or after. An optional
// "@domain" is not accepted: the settings name one network.
std::optional<FtnAddress> parse_ftn_address(std::string_view text);

// The name and the board of a seller or sender from another board, as the
// door's files hold them: "NAME@zone:net/node[.point]". nullopt when the text
// does not end in "@" and a valid address.
struct FarName {
  std::string name;
  FtnAddress address;
};
std::optional<FarName> parse_far_name(std::string_view text);

// "NAME@address" cut to width characters: the name is cut, the address
// kept whole.
std::string far_name_text(std::string_view name, const FtnAddress& address, size_t width);

}  // namespace zobek
