// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/node_pattern.h"

namespace zobek {

bool NodePattern::matches(const FtnAddress& a) const {
  if (a.zone != address.zone) return false;
  if (fixed >= 2 && a.net != address.net) return false;
  if (fixed >= 3 && a.node != address.node) return false;
  return fixed < 4 || any_point || a.point == address.point;
}

std::string NodePattern::text() const {
  switch (fixed) {
    case 1:
      return std::to_string(address.zone) + ":*";
    case 2:
      return std::to_string(address.zone) + ":" + std::to_string(address.net) + "/*";
    case 3:
      return address.node_text() + ".*";
    default:
      return any_point ? address.node_text() : address.text();
  }
}

std::optional<NodePattern> parse_node_pattern(std::string_view text) {
  NodePattern p;
  // "2:*", "2:250/*", "2:250/9.*": a "*" only as the last part.
  const auto wild = [&](std::string_view head, int fixed, std::string_view fill) {
    if (text.size() <= head.size() || text.substr(text.size() - head.size()) != head) {
      return false;
    }
    const auto a = parse_ftn_address(std::string(text.substr(0, text.size() - head.size())) +
                                     std::string(fill));
    if (!a) return false;
    p.address = *a;
    p.fixed = fixed;
    return true;
  };
  if (wild(".*", 3, "") || wild("/*", 2, "/1") || wild(":*", 1, ":1/1")) {
    p.address.point = 0;
    if (p.fixed <= 2) p.address.node = 0;
    if (p.fixed <= 1) p.address.net = 0;
    if (p.fixed == 3 && text.find('.') != text.rfind('.')) return std::nullopt;
    return p;
  }
  const auto a = parse_ftn_address(text);
  if (!a) return std::nullopt;
  p.address = *a;
  p.any_point = text.find('.') == std::string_view::npos;
  return p;
}

std::optional<std::vector<NodePattern>> parse_node_patterns(std::string_view text,
                                                            std::string* bad) {
  std::vector<NodePattern> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(", \t", at), text.size());
    const std::string_view part = text.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    const std::optional<NodePattern> p = parse_node_pattern(part);
    if (!p) {
      *bad = std::string(part);
      return std::nullopt;
    }
    out.push_back(*p);
  }
  return out;
}

bool any_matches(const std::vector<NodePattern>& patterns, const FtnAddress& a) {
  for (const NodePattern& p : patterns) {
    if (p.matches(a)) return true;
  }
  return false;
}

}  // namespace zobek
