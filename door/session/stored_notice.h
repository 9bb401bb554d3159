// SPDX-License-Identifier: GPL-2.0-or-later
// The one line that tells the caller his ad or message is stored, on the
// card's prompt row, before the screen goes on: the door's words in green
// around a text from data (a category's name, a recipient), which goes out
// with display. The line is centred on the row and stays kStoredNoticeMs.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/kit/kit.h"

namespace zobek {

inline constexpr const char* kStoredNoticeColour = "@X0A";
inline constexpr const char* kStoredNoticeDataColour = "@X0F";
inline constexpr int32_t kStoredNoticeMs = 1500;

// Blanks the row's first `blank_width` places from blank_x, then shows
// lead + data + tail centred on the row and waits.
void show_stored_notice(Kit& kit, int row, int blank_x, int blank_width, std::string_view lead,
                        std::string_view data, std::string_view tail);

}  // namespace zobek
