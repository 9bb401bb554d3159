// SPDX-License-Identifier: GPL-2.0-or-later
// Terminal modes, given back at exit and by the signal handlers of
// posix_signals.cc, which is why they touch only async-signal-safe calls.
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
volatile sig_atomic_t shown = 0;
bool at_exit_registered = false;

constexpr char kResetTerminal[] = "\x1b[0m\x1b[?25h\r\n";

void at_exit() {
  if (have_saved_mode) tcsetattr(saved_fd, TCSANOW, &saved_mode);
}

}  // namespace

void give_back_terminal() {
  if (have_saved_mode) tcsetattr(saved_fd, TCSANOW, &saved_mode);
  if (shown) {
    // The size less one leaves out the string's closing NUL.
    ssize_t ignored = write(STDOUT_FILENO, kResetTerminal, sizeof kResetTerminal - 1);
    (void)ignored;
  }
}

bool enter_raw_mode(int fd, bool keep_signals) {
  termios mode{};
  if (!isatty(fd) || tcgetattr(fd, &mode) != 0) return false;
  if (!at_exit_registered) {
    at_exit_registered = true;
    atexit(at_exit);
  }
  // A second call before restore_terminal_mode finds the terminal already raw, so the first mode
  // found is kept.
  if (!have_saved_mode) {
    saved_mode = mode;
    saved_fd = fd;
    // Raised last: a signal handler that sees it set uses saved_mode and saved_fd.
    have_saved_mode = 1;
  }
  cfmakeraw(&mode);
  // cfmakeraw clears ISIG; with it set again Ctrl-C raises SIGINT instead of arriving as byte 3.
  if (keep_signals) mode.c_lflag |= ISIG;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &mode) == 0;
}

void restore_terminal_mode() {
  if (!have_saved_mode) return;
  tcsetattr(saved_fd, TCSANOW, &saved_mode);
  // Lowered only after the mode is back, so a signal in between still restores it; the next
  // enter_raw_mode saves afresh.
  have_saved_mode = 0;
}

void set_console_shown(bool on) { shown = on ? 1 : 0; }

bool console_shown() { return shown != 0; }

}  // namespace zobek::posix
