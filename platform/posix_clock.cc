// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_clock.h"

#include <errno.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <climits>

#include "platform/posix_io.h"
#include "platform/posix_signals.h"

namespace zobek::posix {

namespace {

// Waits run on CLOCK_MONOTONIC, so setting the date or passing midnight
// never cuts one short or stretches it. Only the signals that end the
// program's waits cut a sleep short (posix_signals.h).
class PosixClock : public Clock {
 public:
  int64_t now_ms() override { return monotonic_ms(); }

  void sleep_ms(int64_t ms) override {
    const int64_t end = monotonic_ms() + ms;
    for (int64_t left = ms; left > 0 && !end_signalled(); left = end - monotonic_ms()) {
      // The pipe becomes readable when such a signal comes, also between
      // the look at the flag and the poll.
      const int fd = end_signal_fd();
      if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
        continue;
      }
      timespec ts{static_cast<time_t>(left / 1000), static_cast<long>((left % 1000) * 1000000)};
      nanosleep(&ts, nullptr);
    }
  }

  WallTime wall_time() override {
    timespec exact{};
    clock_gettime(CLOCK_REALTIME, &exact);
    time_t now = exact.tv_sec;
    tm local{};
    localtime_r(&now, &local);
    WallTime t;
    t.date = CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
    t.utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
    t.millisecond = static_cast<int>(exact.tv_nsec / 1000000);
    return t;
  }
};

}  // namespace

std::unique_ptr<Clock> make_clock() { return std::make_unique<PosixClock>(); }

}  // namespace zobek::posix
