// SPDX-License-Identifier: GPL-2.0-or-later
// The signals of the real platform, all taken here with async-signal-safe
// calls only. SIGPIPE is ignored: a failed write says that the line is gone.
// SIGINT ends the program at once, the terminal given back. SIGHUP (the board
// dropped the line) and SIGTERM (a shutdown) do what EndSignals
// (platform.h) says; with kEndWaits they mark the program as ending and make
// a pipe readable that every wait of the platform watches, so that a poll of
// the caller's line or the keyboard, a write the caller does not take and a
// sleep of the clock all end at once, then and afterwards.
#pragma once

#include "platform/platform.h"

namespace zobek::posix {

// Idempotent; the last call's choice holds.
void install_signal_handlers(EndSignals how);

// SIGHUP or SIGTERM has come under kEndWaits. (Under kEndProgram SIGTERM,
// and SIGHUP while a console is shown, end the program; another SIGHUP is
// ignored.)
bool end_signalled();

// Readable from the moment end_signalled() becomes true, for good: a poll
// that watches it returns at once. -1 unless kEndWaits was installed.
int end_signal_fd();

}  // namespace zobek::posix
