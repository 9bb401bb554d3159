// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/real_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zobek::test {

SocketPair make_socket_pair() {
  int fds[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) ADD_FAILURE() << "no socket pair";
  return SocketPair{fds[0], fds[1]};
}

void close_pair(SocketPair& pair) {
  if (pair.door >= 0) ::close(pair.door);
  if (pair.peer >= 0) ::close(pair.peer);
  // Back to -1, so that a second call cannot close numbers the system has since given to other
  // files.
  pair = SocketPair{};
}

bool send_text(int fd, std::string_view text) {
  return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

std::string read_until(int fd, const std::string& marker, int64_t limit_ms) {
  std::string got;
  while (got.find(marker) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // The limit starts afresh with each chunk, so it bounds the silence between chunks, not the
    // whole wait.
    if (::poll(&p, 1, static_cast<int>(limit_ms)) <= 0) return "";
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return "";
    // The search runs over everything gathered, so a marker cut between two reads is still found.
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

const char* end_signal_name(EndSignal sig) {
  return sig == EndSignal::kHangUp ? "SIGHUP" : "SIGTERM";
}

void send_end_signal(int process_id, EndSignal sig) {
  ::kill(static_cast<pid_t>(process_id), sig == EndSignal::kHangUp ? SIGHUP : SIGTERM);
}

void standard_error_to(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

}  // namespace zobek::test
