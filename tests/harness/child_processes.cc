#include "tests/harness/child_processes.h"

#include <errno.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace zobek::test {
namespace {

constexpr int kGateTimeoutMs = 60 * 1000;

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
