// The sysop's keys on the local terminal. A function or cursor key arrives
// there as an escape sequence (ESC "[" or ESC "O", parameter bytes, one
// final byte) in a single read; the kit keeps such keys for itself and
// reports each as one 255, as the door expects of the PC keyboard's two-code
// keys. An ESC at the end of a read, or before anything but "[" or "O", is
// the Escape key itself (27). A local 227 would read as the kit's
// session-over key and is reported as 255 too. The terminal's Backspace
// (DEL, 127) is the PC keyboard's Backspace, 8.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace zobek {

inline constexpr uint8_t kKitKey = 255;

// Appends the keys of one read to *keys.
void decode_local_keys(std::string_view bytes, std::deque<uint8_t>* keys);

}  // namespace zobek
