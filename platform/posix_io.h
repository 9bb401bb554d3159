// The few system calls the pieces of the real platform share: reads with a
// time-out, whole writes and the monotonic clock. Only the posix_*.cc files
// of the platform use them.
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

}  // namespace zobek::posix
