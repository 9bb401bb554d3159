/*
 * Draws the utility's progress panel: a bar of up to 50 dots, a percent scale below it and a
 * spinner at the bar's growing end. A pass calls progress_start, then progress_step as records are
 * read, and may turn the spinner in between. ProgressState carries the bar position from call to
 * call, so dots are added and not redrawn; progress_finish closes the bar.
 */
#include "utility/progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/text.h"

namespace zobek {

void clear_panel(UtilityConsole& console) {
  const std::string blanks(52, ' ');
  console.write("\033[0;1;37m");
  console.move_to(15, 16);
  console.write(blanks);
  console.move_to(15, 17);
  console.write(blanks);
  console.move_to(15, 19);
  console.write(kProgressScale);
}

void progress_start(UtilityConsole& console, ProgressState& state, int64_t total) {
  console.move_to(15, 19);
  console.write("\033[0;1;31m0");
  console.write("\033[0;1;37m");
  state.spinner_counter = 1;
  state.bar_position = 0;
  state.records_read = 0;
  state.total = static_cast<double>(total);
  console.flush();
}

void progress_step(UtilityConsole& console, ProgressState& state) {
  state.records_read += 1;
  // std::round takes halves away from zero. A file that grew while it was
  // read must not push the bar past its 50 dots and out of the box.
  const int next =
      state.total > 0
          ? std::clamp(static_cast<int>(std::round(state.records_read / state.total * 100 / 2)), 0,
                       50)
          : 50;
  // With 200 records the first gives 0.25, rounded to no dot, and the second 0.5, rounded to one.
  // A step that adds no dot writes nothing.
  if (next <= state.bar_position) return;
  console.move_to(15 + state.bar_position, 17);
  for (int j = state.bar_position; j < next; ++j) console.write("\033[0;1;31m.");
  for (int j = state.bar_position; j < next; ++j) {
    if (j % 5 != 0) continue;
    console.write("\033[0;1;31m");
    // Step j = 5 blanks column 19 and writes 10 from column 20, under its dot. The last label here
    // is 90, at j = 45; progress_finish writes the 100.
    console.move_to(14 + j, 19);
    if (j != 0) {
      console.write(" ");
      console.write(text_of_number(2 * j));
    }
  }
  state.bar_position = next;
  console.write("\033[0;1;37m");
  console.flush();
}

void spinner_step(UtilityConsole& console, int bar_position, int& spinner_counter, int period) {
  console.move_to(15 + bar_position, 17);
  // The counter runs from 1 to four periods, so a period of 20 repeats after 80 calls.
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

void progress_finish(UtilityConsole& console) {
  console.move_to(65, 17);
  console.write("\033[0;1;31m.");
  console.move_to(64, 19);
  console.write("\033[0;1;31m100");
  console.delay_ms(2000);
}

}  // namespace zobek
