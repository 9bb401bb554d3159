// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal modes of the real platform that must be given back at exit
// and when a signal ends the program (posix_signals.cc).
#pragma once

namespace zobek::posix {

// Puts the terminal on fd into raw mode, keeping the mode it found for
// restore_terminal_mode (also given back at exit and by give_back_terminal).
// keep_signals leaves Ctrl-C working as an interrupt. False when fd is no
// terminal.
bool enter_raw_mode(int fd, bool keep_signals);
void restore_terminal_mode();
// While a console is shown, giving the terminal back also resets its colours
// and cursor, and a SIGHUP that ends the program ends it as SIGTERM does.
void set_console_shown(bool shown);
bool console_shown();
// The mode found, and the colours and cursor while a console is shown, put
// back with async-signal-safe calls only: for a signal that ends the program.
void give_back_terminal();

}  // namespace zobek::posix
