// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/real_time.h"

#include <chrono>
#include <thread>

namespace zobek::test {

int64_t real_time_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleep_real_ms(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zobek::test
