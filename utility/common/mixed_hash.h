// SPDX-License-Identifier: GPL-2.0-or-later
// The 64-bit hashes the utility's jobs make names, ids and checks from:
// FNV-1a over the bytes, and the splitmix64 mixer, so that every input bit
// reaches every output bit. What they give is stored (page ids, the ids
// file's checks) and sent (packet names): they never change.
#pragma once

#include <cstdint>
#include <string_view>

namespace zobek {

inline constexpr uint64_t kFnvStart = 0xcbf29ce484222325ULL;
inline constexpr uint64_t kGoldenStep = 0x9e3779b97f4a7c15ULL;

inline uint64_t fnv1a64(std::string_view bytes, uint64_t h = kFnvStart) {
  for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
  return h;
}

// splitmix64's finish alone.
inline uint64_t mix64(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// One step of splitmix64 from x.
inline uint64_t splitmix64(uint64_t x) { return mix64(x + kGoldenStep); }

// FNV-1a with the splitmix64 finish.
inline uint64_t mixed_hash(std::string_view bytes) { return splitmix64(fnv1a64(bytes)); }

}  // namespace zobek
