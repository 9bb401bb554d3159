// SPDX-License-Identifier: GPL-2.0-or-later
// Where the progress panel, the lower box of the splash screen, shows what
// the run is doing, and in which colours: the pass titles and the messages
// on row 16, the bar with its spinner on row 17, the tick ruler on row 18 and
// the scale on row 19, all inside columns 15 to 66. progress.h draws and
// blanks the panel by these places; the passes, the error display and the
// run sequence write their titles and messages at them; the splash draws the
// ruler and the scale where the bar's code expects them.
//
// Every name carries "Panel" or "Progress": the door has layout tables of
// its own in the same namespace.
#pragma once

#include "utility/compact/ansi_codes.h"

namespace zobek {

struct PanelPlace {
  int x;
  int y;
};

// The inside of the box: columns 15 to 66.
inline constexpr int kPanelLeft = 15;
inline constexpr int kPanelWidth = 52;

inline constexpr int kPanelMessageRow = 16;
inline constexpr int kPanelBarRow = 17;
inline constexpr int kPanelRulerRow = 18;
inline constexpr int kPanelScaleRow = 19;

// The disk-space messages and the closing message start at the left of the
// message row; each error message has its own column (utility_error.h).
inline constexpr PanelPlace kPanelMessage{kPanelLeft, kPanelMessageRow};
inline constexpr PanelPlace kPanelAdTitle{28, kPanelMessageRow};
inline constexpr PanelPlace kPanelMessageFileTitle{30, kPanelMessageRow};
inline constexpr PanelPlace kPanelNamesTitle{31, kPanelMessageRow};

// Dot j (0..49) of the bar stands at column kPanelLeft + j, the spinner
// just right of the last dot drawn; the 51st dot, over the spinner, closes
// the bar at column 65, above the last tick of the ruler.
inline constexpr int kPanelBarDots = 50;
inline constexpr PanelPlace kPanelLastDot{65, kPanelBarRow};

// The scale under the tick ruler, columns 15 to 66 of row 19. The label
// above which dot j (a multiple of 5) stands is rewritten with its leading
// blank from column kPanelLeft + j - 1; the label 100 stands at column 64.
inline constexpr const char* kProgressScale =
    "0    10   20   30   40   50   60   70   80   90  100";
inline constexpr PanelPlace kPanelScale{kPanelLeft, kPanelScaleRow};
inline constexpr PanelPlace kPanelHundredLabel{64, kPanelScaleRow};

inline constexpr const char* kPanelTitleColour = ansi::kBlue;
// The dots and the labels the bar has reached.
inline constexpr const char* kPanelBarColour = ansi::kRed;
// The scale, the blanks and the spinner.
inline constexpr const char* kPanelScaleColour = ansi::kWhite;
inline constexpr const char* kPanelWarningColour = ansi::kRed;  // too little disk space
inline constexpr const char* kPanelErrorColour = ansi::kBlinkRed;
inline constexpr const char* kPanelClosingColour = ansi::kGreen;

}  // namespace zobek
