// SPDX-License-Identifier: GPL-2.0-or-later
// The length-prefixed text field of the data files: a field of width W takes
// W + 1 bytes, one length byte then up to W characters. Writers may pad with
// blanks to the full width; readers clamp a length byte above W to W and cut
// trailing characters of code 32 or less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

// Writes text (cut to width) at dst[0 .. width]. With pad, the text is
// padded with blanks to width and the length byte is width; otherwise the
// bytes behind the text are zero.
void encode_text_field(uint8_t* dst, size_t width, std::string_view text, bool pad);

// Reads the field at src[0 .. width]: the length byte clamped to width, then
// trailing characters of code 32 or less cut.
std::string decode_text_field(const uint8_t* src, size_t width);
// The same text as a view into the record, for tests on stored bytes that
// need no copy.
std::string_view text_field_view(const uint8_t* src, size_t width);

// As decode_text_field but without cutting anything (the text exactly as
// stored, for comparisons that count trailing blanks).
std::string raw_text_field(const uint8_t* src, size_t width);

// Little-endian integers at a byte offset.
void put_le16(uint8_t* dst, uint16_t v);
void put_le32(uint8_t* dst, uint32_t v);
uint16_t get_le16(const uint8_t* src);
uint32_t get_le32(const uint8_t* src);

}  // namespace zobek
