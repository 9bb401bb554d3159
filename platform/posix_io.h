// The pieces of the real platform (make_posix_platform) and the few system
// calls they share: reads with a time-out, whole writes, the monotonic clock
// and the terminal modes that must be given back at exit and on fatal
// signals. Only the posix_*.cc files of the kit use them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zobek::posix {

int64_t monotonic_ms();

// Waits at most timeout_ms for bytes on fd and appends them. kHangup on end
// of input, on EIO and the like, and once SIGHUP has arrived.
LineStatus read_fd(int fd, std::string* out, int64_t timeout_ms);
// Writes every byte; false when the other side is gone. A socket is written
// with send(), so that a vanished peer never raises SIGPIPE.
bool write_fd(int fd, std::string_view bytes, bool socket = false);

// Puts the terminal on fd into raw mode, keeping the mode it found for
// restore_terminal_mode (also called at exit and on SIGINT, SIGTERM and,
// while a console is shown, SIGHUP). keep_signals leaves Ctrl-C working as
// an interrupt. False when fd is no terminal.
bool enter_raw_mode(int fd, bool keep_signals);
void restore_terminal_mode();
// While a console is shown, a fatal signal also resets the terminal's
// colours and cursor, and SIGHUP ends the program like SIGTERM; otherwise
// SIGHUP only marks the caller's line as hung up.
void set_console_shown(bool shown);
bool hangup_signalled();
// SIGPIPE ignored (a failed write is reported instead), the handlers above.
void install_signal_handlers();

std::unique_ptr<Clock> make_clock();
// The caller on standard input and output.
std::unique_ptr<Transport> make_stdio_line();
// The terminal on standard input and output.
std::unique_ptr<LocalConsole> make_terminal_console();

}  // namespace zobek::posix
