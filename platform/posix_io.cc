
#include "platform/posix_io.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/posix_tty.h"

namespace zobek::posix {

int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

LineStatus read_fd(int fd, std::string* out, int64_t timeout_ms) {
  const int64_t end = monotonic_ms() + std::max<int64_t>(timeout_ms, 0);
  for (;;) {
    if (hangup_signalled()) return LineStatus::kHangup;
    const int64_t left = std::clamp<int64_t>(end - monotonic_ms(), 0, INT_MAX);
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return LineStatus::kHangup;
    }
    if (ready == 0) return LineStatus::kTimeout;
    if (p.revents & POLLNVAL) return LineStatus::kHangup;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out->append(buf, static_cast<size_t>(n));
      return LineStatus::kData;
    }
    if (n == 0) return LineStatus::kHangup;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
      if (monotonic_ms() >= end) return LineStatus::kTimeout;
      continue;
    }
    return LineStatus::kHangup;  // EIO: the terminal or line is gone
  }
}

bool write_fd(int fd, std::string_view bytes, bool socket) {
  while (!bytes.empty()) {
    // On a socket, a peer that is gone or reset fails the write instead of
    // raising SIGPIPE.
    ssize_t n = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                       : ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace zobek::posix
