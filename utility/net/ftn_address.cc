// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/ftn_address.h"

#include "shared/text.h"

namespace zobek {
namespace {

// A decimal number of 1..5 digits up to 65535 at the front of text; the
// digits are taken off text.
std::optional<uint16_t> take_number(std::string_view& text) {
  size_t n = 0;
  uint32_t value = 0;
  // Reads as far as a sixth digit so that 123456 is refused below rather than split; value stays
  // under a million and cannot overflow.
  while (n < text.size() && n < 6 && text[n] >= '0' && text[n] <= '9') {
    value = value * 10 + static_cast<uint32_t>(text[n] - '0');
    ++n;
  }
  if (n == 0 || n > 5 || value > 0xFFFF) return std::nullopt;
  text.remove_prefix(n);
  return static_cast<uint16_t>(value);
}

bool take_char(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string FtnAddress::node_text() const {
  return std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
}

std::string FtnAddress::text() const {
  return point == 0 ? node_text() : node_text() + "." + std::to_string(point);
}

std::optional<FtnAddress> parse_ftn_address(std::string_view text) {
  FtnAddress a;
  auto zone = take_number(text);
  if (!zone || !take_char(text, ':')) return std::nullopt;
  auto net = take_number(text);
  if (!net || !take_char(text, '/')) return std::nullopt;
  auto node = take_number(text);
  if (!node) return std::nullopt;
  a.zone = *zone;
  a.net = *net;
  a.node = *node;
  if (take_char(text, '.')) {
    auto point = take_number(text);
    if (!point) return std::nullopt;
    a.point = *point;
  }
  if (!text.empty() || a.zone == 0 || a.net == 0) return std::nullopt;
  return a;
}

std::optional<FarName> parse_far_name(std::string_view text) {
  // The last @ divides, so a name may hold one itself: "A@B@2:250/1" gives the name "A@B".
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  std::optional<FtnAddress> address = parse_ftn_address(text.substr(at + 1));
  if (!address) return std::nullopt;
  return FarName{std::string(text.substr(0, at)), *address};
}

std::string far_name_text(std::string_view name, const FtnAddress& address, size_t width) {
  const std::string tail = "@" + address.text();
  // With width 20, the eight characters of "@2:250/1" leave 12 for the name. A tail wider than
  // width leaves none, and the result is then longer than width.
  const size_t room = width > tail.size() ? width - tail.size() : 0;
  std::string out(name.substr(0, room));
  trim_right(out);
  return out + tail;
}

}  // namespace zobek
