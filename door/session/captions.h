// SPDX-License-Identifier: GPL-2.0-or-later
// The two fixed captions of the main screen: the line under the menu
// (30 characters, row 19) and the title at the top right (18 characters,
// row 1, shown when the caller is not janitor). The door keeps them only in
// a coded form, each character stored as its code plus an offset in a
// table of 16-bit values, and builds the text character by character each
// time it is drawn. Used by the main-screen drawing operations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zobek {

inline constexpr size_t kMenuCaptionLength = 30;
inline constexpr size_t kTitleCaptionLength = 18;

// The menu caption, without a colour code.
std::string menu_caption();
// The title caption, without a colour code.
std::string title_caption();

}  // namespace zobek
