// The caller on standard input and output, as a BBS connects a door: raw
// bytes both ways. When standard input is a terminal (a sysop trying the
// door by hand) it is in raw mode while the line is open.
#include "platform/posix_stdio.h"

#include <unistd.h>

#include "platform/posix_io.h"
#include "platform/posix_tty.h"

namespace zobek::posix {

namespace {

class StdioLine : public Transport {
 public:
  StdioLine() : raw_(enter_raw_mode(STDIN_FILENO, false)) {}
  ~StdioLine() override {
    if (raw_) restore_terminal_mode();
  }

  LineStatus read(std::string* out, int64_t timeout_ms) override {
    return read_fd(STDIN_FILENO, out, timeout_ms);
  }

  bool write(std::string_view bytes) override {
    if (hangup_signalled()) return false;
    return write_fd(STDOUT_FILENO, bytes);
  }

 private:
  bool raw_;
};

}  // namespace

std::unique_ptr<Transport> make_stdio_line() { return std::make_unique<StdioLine>(); }

}  // namespace zobek::posix
