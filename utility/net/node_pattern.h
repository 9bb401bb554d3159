// SPDX-License-Identifier: GPL-2.0-or-later
// The nodes a sysop names to shut out: an address ("2:250/9", "2:250/9.1")
// or one whose last parts are "*" ("2:250/*" every node of net 250,
// "2:250/9.*" the node and its points, "2:*" a whole zone). A pattern
// without a point stands for the node and all its points.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utility/net/ftn_address.h"

namespace zobek {

struct NodePattern {
  FtnAddress address;     // the parts before the first "*"; later ones 0
  int fixed = 4;          // how many parts count: 1 zone, 2 net, 3 node, 4 point
  bool any_point = true;  // fixed 4 only: false when the point was named

  bool matches(const FtnAddress& a) const;
  std::string text() const;
};

std::optional<NodePattern> parse_node_pattern(std::string_view text);

// A list of patterns separated by commas or blanks; nullopt with *bad (the
// first entry that is not one) when one is wrong.
std::optional<std::vector<NodePattern>> parse_node_patterns(std::string_view text,
                                                            std::string* bad);

bool any_matches(const std::vector<NodePattern>& patterns, const FtnAddress& a);

}  // namespace zobek
