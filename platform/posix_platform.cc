// SPDX-License-Identifier: GPL-2.0-or-later
// The real platform: the system's monotonic clock, the terminal, standard
// input and output for the caller, standard error for the sysop.
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "platform/posix_clock.h"
#include "platform/posix_io.h"
#include "platform/posix_signals.h"
#include "platform/posix_stdio.h"
#include "platform/posix_terminal.h"

namespace zobek {

namespace {

class PosixPlatform : public Platform {
 public:
  PosixPlatform() : clock_(posix::make_clock()) {}

  Clock& clock() override { return *clock_; }

  // Created at the first request: the door asks only in LOCAL mode, and a
  // terminal that is never asked for is never put into raw mode.
  LocalConsole* local_console() override {
    if (!console_asked_) {
      console_asked_ = true;
      if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) console_ = posix::make_terminal_console();
    }
    return console_.get();
  }

  std::unique_ptr<Transport> open_caller(const CallerSpec& caller, std::string* error) override {
    if (caller.kind == "stdio") return posix::make_stdio_line(caller.write_stall_ms);
    if (caller.kind == "socket") {
      return open_socket_caller(caller.socket, caller.write_stall_ms, error);
    }
    *error = "unknown kind of line (known: stdio, socket)";
    return nullptr;
  }

  void diagnostic(std::string_view line) override {
    std::string text(line);
    // A terminal in raw mode does not add the carriage return itself.
    text += isatty(STDERR_FILENO) ? "\r\n" : "\n";
    posix::write_fd(STDERR_FILENO, text);
  }

  void print(std::string_view text) override { posix::write_fd(STDOUT_FILENO, text); }

  int64_t free_bytes(const std::string& path) override {
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0) return -1;
    return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
  }

  // Linux's name of the running program's file, which the kernel keeps
  // resolved.
  std::string program_path() override {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return "";
    return std::string(path, static_cast<size_t>(n));
  }

 private:
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<LocalConsole> console_;
  bool console_asked_ = false;
};

}  // namespace

void handle_signals(EndSignals how) { posix::install_signal_handlers(how); }

std::unique_ptr<Platform> make_posix_platform(EndSignals how) {
  handle_signals(how);
  return std::make_unique<PosixPlatform>();
}

}  // namespace zobek
