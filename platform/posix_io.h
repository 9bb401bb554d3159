// SPDX-License-Identifier: GPL-2.0-or-later
// The few system calls the pieces of the real platform share: reads with a
// time-out, whole writes with a bound on how long the other side may take
// nothing, and the monotonic clock. Every wait in them also watches the
// signals that end the program's waits (posix_signals.h). Only the
// posix_*.cc files of the platform use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zobek::posix {

int64_t monotonic_ms();

// The most one read_fd takes: what a burst left waiting is taken in few
// calls, and a caller that floods the line still leaves the door time to
// answer.
inline constexpr size_t kMaxReadBytes = 1024 * 1024;

// Waits at most timeout_ms for bytes on fd and appends what is there, up to
// kMaxReadBytes. kHangup on end of input, on EIO and the like, and once the
// program is being ended.
LineStatus read_fd(int fd, std::string* out, int64_t timeout_ms);

// How write_fd may wait.
struct WriteBound {
  // Written with send(MSG_NOSIGNAL | MSG_DONTWAIT): a vanished peer never
  // raises SIGPIPE and the call never blocks.
  bool socket = false;
  // How long the other side may take no byte before the write fails; -1 for
  // no bound, 0 for no waiting at all.
  int64_t stall_ms = -1;
  // Fails, without writing, once the program is being ended.
  bool end_on_signal = false;
};

// Writes every byte; false when the other side is gone or the bound says so.
// An fd other than a socket should be non-blocking for the bound to hold:
// only a poll waits, never write(2) itself.
bool write_fd(int fd, std::string_view bytes, const WriteBound& bound = {});

}  // namespace zobek::posix
