// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzz input of a target that checks a stream reader against the same
// stream cut into pieces: the first byte says how many cuts follow (up to
// 15), each of the next bytes how far the cut lies behind the one before
// (0 to 63 bytes), and the rest is the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zobek::fuzz {

struct SplitInput {
  std::string_view stream;
  std::vector<std::string_view> pieces;  // the stream cut at the cuts, in order
};

SplitInput split_input(const uint8_t* data, size_t size);

}  // namespace zobek::fuzz
