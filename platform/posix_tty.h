// The terminal modes of the real platform that must be given back at exit
// and on fatal signals, and the signal handlers that do it.
#pragma once

namespace zobek::posix {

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

}  // namespace zobek::posix
