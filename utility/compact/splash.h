// SPDX-License-Identifier: GPL-2.0-or-later
// The splash screen the utility shows for its whole run: a ▓ background, an
// upper panel with the program's name and version, and the lower progress
// panel with its tick ruler and scale (progress.h draws on it).
#pragma once

#include "utility/compact/utility_console.h"

namespace zobek {

// The centred lines of the upper panel, rows 6 to 8.
inline constexpr const char* kSplashMakerLine = "Written by the ZOBEK developers";
inline constexpr const char* kSplashVersionLine = "Version 1.0.";
inline constexpr const char* kSplashTitleLine =
    "ZOBEKUTL - ZOBEK Classified Ads Maintenance - 2026";

// Clears the screen and draws the splash; ends with the colours reset.
void draw_splash(UtilityConsole& console);

}  // namespace zobek
