// SPDX-License-Identifier: GPL-2.0-or-later
// The caller on standard input and output, as a BBS connects a door: raw
// bytes both ways. When standard input is a terminal (a sysop trying the
// door by hand) it is in raw mode while the line is open.
//
// Standard output is non-blocking while the line is open, so that a write
// to a pipe or pty that the caller's side no longer empties waits in a poll
// with a bound instead of in the kernel for ever; the flags found are put
// back when the line closes.
#include "platform/posix_stdio.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix_io.h"
#include "platform/posix_signals.h"
#include "platform/posix_tty.h"

namespace zobek::posix {

namespace {

class StdioLine : public Transport {
 public:
  explicit StdioLine(int64_t write_stall_ms)
      : raw_(enter_raw_mode(STDIN_FILENO, false)),
        bound_{/*socket=*/false, write_stall_ms, /*end_on_signal=*/true} {
    out_flags_ = fcntl(STDOUT_FILENO, F_GETFL);
    if (out_flags_ != -1 && !(out_flags_ & O_NONBLOCK)) {
      fcntl(STDOUT_FILENO, F_SETFL, out_flags_ | O_NONBLOCK);
    }
  }
  ~StdioLine() override {
    if (out_flags_ != -1) fcntl(STDOUT_FILENO, F_SETFL, out_flags_);
    if (raw_) restore_terminal_mode();
  }

  LineStatus read(std::string* out, int64_t timeout_ms) override {
    return read_fd(STDIN_FILENO, out, timeout_ms);
  }

  bool write(std::string_view bytes) override { return write_fd(STDOUT_FILENO, bytes, bound_); }

 private:
  bool raw_;
  WriteBound bound_;
  int out_flags_ = -1;
};

}  // namespace

std::unique_ptr<Transport> make_stdio_line(int64_t write_stall_ms) {
  return std::make_unique<StdioLine>(write_stall_ms);
}

}  // namespace zobek::posix
