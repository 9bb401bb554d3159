// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/child_processes.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace zobek::test {
namespace {

constexpr int kGateTimeoutMs = 60 * 1000;
constexpr int64_t kRealPollMs = 100;

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

int start_child(const std::function<int()>& body) {
  // Whatever waits in the parent's buffers must not be written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return static_cast<int>(pid);
  const int code = body();
  std::fflush(nullptr);
  ::_exit(code);
}

void end_child_now(int status) { ::_exit(status); }

int wait_child(int id) {
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(static_cast<pid_t>(id), &status, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return 255;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

int wait_child_for(int id, int64_t limit_ms) {
  // A descriptor that becomes readable when the child ends (pidfd_open has
  // no wrapper in every C library).
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, static_cast<int>(limit_ms));
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    if (ready == 0) {
      ::kill(static_cast<pid_t>(id), SIGKILL);
      wait_child(id);
      return kChildHung;
    }
  }
  return wait_child(id);
}

bool wait_until_blocked(int id) {
  const std::string path = "/proc/" + std::to_string(id) + "/stat";
  for (int tries = 0; tries < kGateTimeoutMs; ++tries) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[512];
    const ssize_t got = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (got <= 0) return false;
    const std::string line(buf, static_cast<size_t>(got));
    // "pid (name) S ...": the state follows the name's closing bracket.
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    if (state == 'S') return true;
    if (state == 'Z' || state == 'X') return false;
    ::poll(nullptr, 0, 1);
  }
  return false;
}

std::function<void(int64_t)> real_time_polls() {
  return [](int64_t ms) {
    if (ms <= kRealPollMs) ::poll(nullptr, 0, static_cast<int>(ms));
  };
}

Gate::Gate() {
  if (::pipe(arrive_) != 0 || ::pipe(release_) != 0) std::perror("pipe");
}

Gate::~Gate() {
  close_fd(arrive_[0]);
  close_fd(arrive_[1]);
  close_fd(release_[0]);
  close_fd(release_[1]);
}

void Gate::arrive_and_wait() {
  // Without this child's copy of the write end, the parent's close ends the
  // wait of children that come too late to be counted.
  close_fd(release_[1]);
  const char byte = 1;
  while (::write(arrive_[1], &byte, 1) < 0 && errno == EINTR) {
  }
  // One byte of the parent's lets this child go; the end of the pipe (the
  // parent gone) does too.
  char got;
  while (::read(release_[0], &got, 1) < 0 && errno == EINTR) {
  }
}

void Gate::become_parent() {
  if (parent_ready_) return;
  parent_ready_ = true;
  // Once the children's copies are the only writers, their ends tell the
  // parent that none can arrive any more.
  close_fd(arrive_[1]);
  close_fd(release_[0]);
}

bool Gate::wait_for(int n) {
  become_parent();
  int arrived = 0;
  while (arrived < n) {
    struct pollfd p {
      arrive_[0], POLLIN, 0
    };
    const int ready = ::poll(&p, 1, kGateTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char bytes[64];
    const ssize_t got = ::read(arrive_[0], bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    arrived += static_cast<int>(got);
  }
  arrived_ += arrived;
  return arrived >= n;
}

void Gate::open() {
  become_parent();
  // Children that have not arrived yet hold copies of the write end, so the
  // end of the pipe cannot be the signal: each arrived child gets a byte.
  for (; arrived_ > 0; --arrived_) {
    const char byte = 1;
    while (::write(release_[1], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  close_fd(release_[1]);
}

}  // namespace zobek::test
