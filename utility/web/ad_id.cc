// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/ad_id.h"

#include <cstdint>

#include "shared/text.h"
#include "utility/common/mixed_hash.h"

namespace zobek {
namespace {

// Two 64-bit FNV-1a hashes from different starting values, each finished
// with the splitmix64 mixer so that every input bit reaches every output
// bit. The fields are joined with a NUL, which no field holds.
struct Hash128 {
  uint64_t a = kFnvStart;
  uint64_t b = 0x84222325cbf29ce4ULL;
  void add(std::string_view text) {
    a = fnv1a64(std::string_view("\0", 1), fnv1a64(text, a));
    b = fnv1a64("\xff", fnv1a64(text, b));
  }
  std::string uuid_urn() const { return "urn:uuid:" + uuid(); }
  std::string uuid() const {
    const uint64_t hi = splitmix64(a ^ splitmix64(b));
    const uint64_t lo = splitmix64(b ^ hi);
    // Version 8 in the high nibble of the seventh byte, variant 10 in the
    // top bits of the ninth.
    const uint64_t hi_v = (hi & ~0xF000ULL) | 0x8000ULL;
    const uint64_t lo_v = (lo & ~(0xC000000000000000ULL)) | 0x8000000000000000ULL;
    return hex_digits(hi_v >> 32, 8) + "-" + hex_digits((hi_v >> 16) & 0xFFFF, 4) +
           "-" + hex_digits(hi_v & 0xFFFF, 4) + "-" + hex_digits(lo_v >> 48, 4) + "-" +
           hex_digits(lo_v & 0xFFFFFFFFFFFFULL, 12);
  }
};

}  // namespace

std::string ad_page_id(std::string_view board_name, int category, std::string_view seller,
                       std::string_view date, int ordinal) {
  Hash128 h;
  h.add("zobek ad");
  h.add(board_name);
  h.add(std::to_string(category));
  h.add(seller);
  h.add(date);
  h.add(std::to_string(ordinal));
  return h.uuid();
}

std::string new_ad_page_id(std::string_view board_name, int category, int64_t record_no,
                           std::string_view export_stamp) {
  Hash128 h;
  h.add("zobek new ad");
  h.add(board_name);
  h.add(std::to_string(category));
  h.add(std::to_string(record_no));
  h.add(export_stamp);
  return h.uuid();
}

std::string ad_feed_id(std::string_view board_name, int category, std::string_view seller,
                       std::string_view date, int ordinal) {
  return "urn:uuid:" + ad_page_id(board_name, category, seller, date, ordinal);
}

std::string category_feed_id(std::string_view board_name, int category) {
  Hash128 h;
  h.add("zobek category");
  h.add(board_name);
  h.add(std::to_string(category));
  return h.uuid_urn();
}

std::string board_feed_id(std::string_view board_name) {
  Hash128 h;
  h.add("zobek board");
  h.add(board_name);
  return h.uuid_urn();
}

}  // namespace zobek
