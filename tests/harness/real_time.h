// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's own clock, for the one test that runs a busy board for a
// minute of real time (disabled in the suite; scripts/busy_board.sh runs
// it). Every other test runs on the fake clock of fake_platform.h.
#pragma once

#include <cstdint>

namespace zobek::test {

// Monotonic milliseconds.
int64_t real_time_ms();
void sleep_real_ms(int64_t ms);

}  // namespace zobek::test
