// Terminal modes and the signals that must not leave the terminal in raw
// mode. The handlers touch only async-signal-safe calls.
#include "platform/posix_tty.h"

#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace zobek::posix {

namespace {

termios saved_mode;
volatile sig_atomic_t have_saved_mode = 0;
volatile sig_atomic_t saved_fd = -1;
volatile sig_atomic_t hangup = 0;
volatile sig_atomic_t console_shown = 0;

constexpr char kResetTerminal[] = "\x1b[0m\x1b[?25h\r\n";

void give_back_terminal() {
  if (have_saved_mode) tcsetattr(saved_fd, TCSANOW, &saved_mode);
  if (console_shown) {
    ssize_t ignored = write(STDOUT_FILENO, kResetTerminal, sizeof kResetTerminal - 1);
    (void)ignored;
  }
}

void on_fatal_signal(int sig) {
  give_back_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_hangup(int sig) {
  hangup = 1;
  if (console_shown) on_fatal_signal(sig);
}

void at_exit() {
  if (have_saved_mode) tcsetattr(saved_fd, TCSANOW, &saved_mode);
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait in poll sees the hangup at once
  sigaction(sig, &sa, nullptr);
}

}  // namespace

bool enter_raw_mode(int fd, bool keep_signals) {
  termios mode{};
  if (!isatty(fd) || tcgetattr(fd, &mode) != 0) return false;
  if (!have_saved_mode) {
    saved_mode = mode;
    saved_fd = fd;
    have_saved_mode = 1;
  }
  cfmakeraw(&mode);
  if (keep_signals) mode.c_lflag |= ISIG;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &mode) == 0;
}

void restore_terminal_mode() {
  if (!have_saved_mode) return;
  tcsetattr(saved_fd, TCSANOW, &saved_mode);
  have_saved_mode = 0;
}

void set_console_shown(bool shown) { console_shown = shown ? 1 : 0; }

bool hangup_signalled() { return hangup != 0; }

void install_signal_handlers() {
  signal(SIGPIPE, SIG_IGN);
  handle(SIGINT, on_fatal_signal);
  handle(SIGTERM, on_fatal_signal);
  handle(SIGHUP, on_hangup);
  atexit(at_exit);
}

}  // namespace zobek::posix
