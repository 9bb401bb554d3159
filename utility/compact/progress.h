// SPDX-License-Identifier: GPL-2.0-or-later
// The progress panel of the splash screen, driven by every pass: the pass
// title and messages on row 16, a bar of up to 51 red dots on row 17 with a
// spinner just right of the last dot, and the scale on row 19, whose labels
// turn red as the bar reaches them. Each dot stands for 2 per cent of the
// records of the file being worked on. The places and colours are those of
// panel_layout.h.
#pragma once

#include <cstdint>

#include "utility/compact/panel_layout.h"
#include "utility/compact/utility_console.h"

namespace zobek {

// The bar of one file, started afresh for every file a pass works on.
struct ProgressState {
  double records_read = 0;
  double total = 0;      // records in the file
  int bar_position = 0;  // dots drawn, 0..50
  int spinner_counter = 1;
};

// Blanks rows 16 and 17 of the panel and redraws the scale in bright white.
void clear_panel(UtilityConsole& console);

// Starts the bar of a file of `total` records: the label 0 turns red.
void progress_start(UtilityConsole& console, ProgressState& state, int64_t total);

// Called after each record read: draws the dots up to records_read / total
// and turns red the labels the bar has passed.
void progress_step(UtilityConsole& console, ProgressState& state);

// Called after each record read and each record written: every `period`
// calls the spinner turns one step, | / - \ and round again.
void spinner_step(UtilityConsole& console, int bar_position, int& spinner_counter, int period);

// For a pass that reads its records in runs: the screen that n calls of
// progress_step, and n of spinner_step, would leave, drawn at most once.
// Between the runs the screen is what the calls one by one would show then,
// but for the spinner, whose last turn is drawn right of the bar as it
// stands at the end of the run.
void progress_steps(UtilityConsole& console, ProgressState& state, int64_t n);
void spinner_steps(UtilityConsole& console, int bar_position, int& spinner_counter, int period,
                   int64_t n);

// The 51st dot and the red 100, then a pause of 2000 ms.
void progress_finish(UtilityConsole& console);

}  // namespace zobek
