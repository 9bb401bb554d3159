// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_io.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/posix_signals.h"

namespace zobek::posix {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

int poll_timeout(int64_t ms) { return static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX)); }

// Polls fd for events, and with watch_end the end-signal pipe beside it. 1:
// fd is ready (its revents in *revents), 0: the time ran out, -1: the
// program is being ended (watch_end) or the poll failed.
int wait_for(int fd, short events, int64_t timeout_ms, bool watch_end, short* revents) {
  pollfd p[2] = {{fd, events, 0}, {watch_end ? end_signal_fd() : -1, POLLIN, 0}};
  const nfds_t n = p[1].fd >= 0 ? 2 : 1;
  for (;;) {
    if (watch_end && end_signalled()) return -1;
    const int ready = ::poll(p, n, poll_timeout(timeout_ms));
    if (ready < 0 && errno == EINTR) continue;  // the flag is looked at again
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    if (n == 2 && p[1].revents != 0) return -1;
    *revents = p[0].revents;
    return 1;
  }
}

}  // namespace

int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

LineStatus read_fd(int fd, std::string* out, int64_t timeout_ms) {
  const int64_t end = monotonic_ms() + std::max<int64_t>(timeout_ms, 0);
  const size_t start = out->size();
  size_t taken = 0;
  for (;;) {
    short revents = 0;
    // After the first bytes only what is already there is taken.
    const int64_t left = taken > 0 ? 0 : end - monotonic_ms();
    const int ready = wait_for(fd, POLLIN, left, /*watch_end=*/true, &revents);
    if (ready < 0) return LineStatus::kHangup;
    if (ready == 0) return taken > 0 ? LineStatus::kData : LineStatus::kTimeout;
    if (revents & POLLNVAL) return LineStatus::kHangup;
    // Read straight into the caller's string: a burst is copied once.
    const size_t room = std::min(kReadChunk, kMaxReadBytes - taken);
    out->resize(start + taken + room);
    const ssize_t n = ::read(fd, out->data() + start + taken, room);
    out->resize(start + taken + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) {
      taken += static_cast<size_t>(n);
      if (taken >= kMaxReadBytes) return LineStatus::kData;
      continue;
    }
    if (taken > 0) return LineStatus::kData;  // the end shows at the next read
    if (n == 0) return LineStatus::kHangup;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
      if (monotonic_ms() >= end) return LineStatus::kTimeout;
      continue;
    }
    return LineStatus::kHangup;  // EIO: the terminal or line is gone
  }
}

bool write_fd(int fd, std::string_view bytes, const WriteBound& bound) {
  // The bound counts from the last byte the other side took.
  int64_t last_progress = monotonic_ms();
  while (!bytes.empty()) {
    if (bound.end_on_signal && end_signalled()) return false;
    const ssize_t n = bound.socket
                          ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                          : ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      last_progress = monotonic_ms();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int64_t left =
          bound.stall_ms < 0 ? -1 : last_progress + bound.stall_ms - monotonic_ms();
      if (bound.stall_ms >= 0 && left <= 0) return false;
      short revents = 0;
      const int ready =
          wait_for(fd, POLLOUT, left < 0 ? INT_MAX : left, bound.end_on_signal, &revents);
      if (ready < 0) return false;
      if (ready == 0) {
        if (bound.stall_ms >= 0) return false;
        continue;
      }
      if (revents & (POLLERR | POLLNVAL)) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace zobek::posix
