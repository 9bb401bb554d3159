// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/text.h"

namespace zobek {

void clear_panel(UtilityConsole& console) {
  const std::string blanks(kPanelWidth, ' ');
  console.write(kPanelScaleColour);
  console.move_to(kPanelLeft, kPanelMessageRow);
  console.write(blanks);
  console.move_to(kPanelLeft, kPanelBarRow);
  console.write(blanks);
  console.move_to(kPanelScale.x, kPanelScale.y);
  console.write(kProgressScale);
}

void progress_start(UtilityConsole& console, ProgressState& state, int64_t total) {
  console.move_to(kPanelScale.x, kPanelScale.y);
  console.write(kPanelBarColour + std::string("0"));
  console.write(kPanelScaleColour);
  state.spinner_counter = 1;
  state.bar_position = 0;
  state.records_read = 0;
  state.total = static_cast<double>(total);
  console.flush();
}

void progress_step(UtilityConsole& console, ProgressState& state) {
  progress_steps(console, state, 1);
}

void progress_steps(UtilityConsole& console, ProgressState& state, int64_t n) {
  if (n <= 0) return;
  state.records_read += static_cast<double>(n);
  // std::round takes halves away from zero. A file that grew while it was
  // read must not push the bar past its 50 dots and out of the box.
  const int next =
      state.total > 0
          ? std::clamp(static_cast<int>(std::round(state.records_read / state.total * 100 / 2)), 0,
                       kPanelBarDots)
          : kPanelBarDots;
  if (next <= state.bar_position) return;
  const std::string dot = kPanelBarColour + std::string(".");
  console.move_to(kPanelLeft + state.bar_position, kPanelBarRow);
  for (int j = state.bar_position; j < next; ++j) console.write(dot);
  for (int j = state.bar_position; j < next; ++j) {
    if (j % 5 != 0) continue;
    console.write(kPanelBarColour);
    // The label's leading blank stands left of the dot's column.
    console.move_to(kPanelScale.x + j - 1, kPanelScale.y);
    if (j != 0) {
      console.write(" ");
      console.write(text_of_number(2 * j));
    }
  }
  state.bar_position = next;
  console.write(kPanelScaleColour);
  console.flush();
}

void spinner_step(UtilityConsole& console, int bar_position, int& spinner_counter, int period) {
  console.move_to(kPanelLeft + bar_position, kPanelBarRow);
  if (spinner_counter == period) {
    console.write("|");
  } else if (spinner_counter == 2 * period) {
    console.write("/");
  } else if (spinner_counter == 3 * period) {
    console.write("-");
  } else if (spinner_counter == 4 * period) {
    console.write("\\");
    spinner_counter = 0;
  }
  ++spinner_counter;
  console.flush();
}

void spinner_steps(UtilityConsole& console, int bar_position, int& spinner_counter, int period,
                   int64_t n) {
  const int64_t turn = 4 * static_cast<int64_t>(period);
  // The counter runs from 1 to 4 periods and round again (it starts in its
  // round); the calls draw at its multiples of the period, and only the
  // last call that draws shows.
  while (n > 0 && (spinner_counter < 1 || spinner_counter > turn)) {
    spinner_step(console, bar_position, spinner_counter, period);
    --n;
  }
  if (n <= 0) return;
  const int64_t first = spinner_counter - 1;  // the first call's place in the round
  const int64_t last = first + n - 1;
  const int64_t drawn = (last + 1) / period * period - 1;  // the last call that draws
  if (drawn >= first) {
    int counter = static_cast<int>(drawn % turn) + 1;
    spinner_step(console, bar_position, counter, period);
  }
  spinner_counter = static_cast<int>((last + 1) % turn) + 1;
}

void progress_finish(UtilityConsole& console) {
  console.move_to(kPanelLastDot.x, kPanelLastDot.y);
  console.write(kPanelBarColour + std::string("."));
  console.move_to(kPanelHundredLabel.x, kPanelHundredLabel.y);
  console.write(kPanelBarColour + std::string("100"));
  console.delay_ms(2000);
}

}  // namespace zobek
