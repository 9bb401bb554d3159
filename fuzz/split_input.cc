// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/split_input.h"

#include <algorithm>

namespace zobek::fuzz {

SplitInput split_input(const uint8_t* data, size_t size) {
  SplitInput in;
  if (size == 0) return in;
  // Input 0F 05 07 has 2 bytes left, so 2 cuts and an empty stream.
  const size_t cuts = std::min<size_t>(data[0] % 16, size - 1);
  const uint8_t* gaps = data + 1;
  in.stream = std::string_view(reinterpret_cast<const char*>(data + 1 + cuts), size - 1 - cuts);
  size_t at = 0;
  for (size_t i = 0; i < cuts; ++i) {
    const size_t next = std::min(in.stream.size(), at + gaps[i] % 64);
    in.pieces.push_back(in.stream.substr(at, next - at));
    at = next;
  }
  in.pieces.push_back(in.stream.substr(at));
  return in;
}

}  // namespace zobek::fuzz
