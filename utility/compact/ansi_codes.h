// SPDX-License-Identifier: GPL-2.0-or-later
// The ANSI sequences the utility writes to its console, by name: the SGR
// colour strings of the progress panel, the messages and the splash screen,
// and the screen controls the splash is drawn with. Every byte the utility
// sends that is not text comes from here, so the console's bytes can be
// read off the names.
//
// Kept in a namespace of their own: the door has colours of its own, and the
// benchmarks link both programs' libraries.
#pragma once

#include <string>

#include "shared/text.h"

namespace zobek::ansi {

// These start from the default attributes, so what they give does not
// depend on what was set before. All but kReset are bright.
inline constexpr const char* kReset = "\033[0m";
inline constexpr const char* kRed = "\033[0;1;31m";
inline constexpr const char* kGreen = "\033[0;1;32m";
inline constexpr const char* kBlue = "\033[0;1;34m";
inline constexpr const char* kWhite = "\033[0;1;37m";
// Normal intensity on a black background.
inline constexpr const char* kGreenOnBlack = "\033[0;32;40m";
inline constexpr const char* kCyanOnBlack = "\033[0;36;40m";

// These change only what they name and keep the rest (the background
// above all) as it was set before.
inline constexpr const char* kBlinkRed = "\033[1;5;31m";  // bright and blinking
inline constexpr const char* kBrightCyan = "\033[1;36m";
inline constexpr const char* kBrightWhite = "\033[1;37m";
inline constexpr const char* kGreenText = "\033[32m";  // the foreground alone

inline constexpr const char* kClearScreen = "\033[2J";

// ESC [ y ; x H: the cursor to column x of row y.
inline std::string cursor_to(int x, int y) {
  return "\033[" + text_of_number(y) + ";" + text_of_number(x) + "H";
}

// ESC [ n C: the cursor n columns to the right.
inline std::string cursor_forward(int n) { return "\033[" + text_of_number(n) + "C"; }

}  // namespace zobek::ansi
