// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/posix_tty.h"

namespace zobek::posix {

namespace {

volatile sig_atomic_t ending = 0;
volatile sig_atomic_t end_waits = 0;
// The self-pipe: one byte is written at the first signal and never read, so
// the read end stays readable.
int pipe_fds[2] = {-1, -1};

void on_fatal_signal(int sig) {
  give_back_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_end_signal(int sig) {
  if (!end_waits) {
    // A SIGHUP without a console to lose is of no concern to the utility.
    if (sig == SIGTERM || console_shown()) on_fatal_signal(sig);
    return;
  }
  const bool first = ending == 0;
  ending = 1;
  if (first && pipe_fds[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(pipe_fds[1], &byte, 1);
    (void)ignored;
  }
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait in a system call sees the signal at once
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void install_signal_handlers(EndSignals how) {
  if (how == EndSignals::kEndWaits && pipe_fds[0] < 0 &&
      pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    pipe_fds[0] = pipe_fds[1] = -1;
  }
  end_waits = how == EndSignals::kEndWaits ? 1 : 0;
  signal(SIGPIPE, SIG_IGN);
  handle(SIGINT, on_fatal_signal);
  handle(SIGTERM, on_end_signal);
  handle(SIGHUP, on_end_signal);
}

bool end_signalled() { return ending != 0; }

int end_signal_fd() { return end_waits ? pipe_fds[0] : -1; }

}  // namespace zobek::posix
