// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/text_field.h"

#include <algorithm>
#include <cstring>

namespace zobek {

void encode_text_field(uint8_t* dst, size_t width, std::string_view text, bool pad) {
  const size_t len = std::min(text.size(), width);
  std::memcpy(dst + 1, text.data(), len);
  // Padded or zeroed, no byte of an earlier record survives behind the text.
  std::memset(dst + 1 + len, pad ? ' ' : 0, width - len);
  dst[0] = static_cast<uint8_t>(pad ? width : len);
}

std::string raw_text_field(const uint8_t* src, size_t width) {
  // A length byte beyond the width comes from a damaged record; the slot
  // still holds only width characters.
  const size_t len = std::min<size_t>(src[0], width);
  return std::string(reinterpret_cast<const char*>(src + 1), len);
}

std::string_view text_field_view(const uint8_t* src, size_t width) {
  size_t n = std::min<size_t>(src[0], width);
  while (n > 0 && src[n] <= 32) --n;
  return std::string_view(reinterpret_cast<const char*>(src + 1), n);
}

std::string decode_text_field(const uint8_t* src, size_t width) {
  return std::string(text_field_view(src, width));
}

void put_le16(uint8_t* dst, uint16_t v) {
  dst[0] = static_cast<uint8_t>(v);
  dst[1] = static_cast<uint8_t>(v >> 8);
}

void put_le32(uint8_t* dst, uint32_t v) {
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t get_le16(const uint8_t* src) { return static_cast<uint16_t>(src[0] | (src[1] << 8)); }

uint32_t get_le32(const uint8_t* src) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | src[i];
  return v;
}

}  // namespace zobek
