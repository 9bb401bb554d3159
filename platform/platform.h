// SPDX-License-Identifier: GPL-2.0-or-later
// The platform below the kit: a clock, the caller's line, the sysop's local
// terminal and a place for the sysop's diagnostics. The kit (and the
// utility's console) reach the outside world only through these interfaces;
// the POSIX implementations live in posix_*.cc and tests substitute fakes
// with a clock that moves only when the program waits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/wall_time.h"

namespace zobek {

class VirtualScreen;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds; never jumps at midnight or when the date is set.
  virtual int64_t now_ms() = 0;
  // On the real clock a sleep ends early, and every later one at once, when
  // the program is being ended (EndSignals::kEndWaits).
  virtual void sleep_ms(int64_t ms) = 0;
  // The local calendar date and time of day.
  virtual WallTime wall_time() = 0;
};

enum class LineStatus { kData, kTimeout, kHangup };

// Which caller line the kit asks for: "stdio", or "socket" with the number
// of an already connected telnet socket the door inherited from the board.
struct CallerSpec {
  std::string kind = "stdio";
  int socket = -1;
  // How long a write waits for the caller to take a byte before the line
  // counts as gone, so that a terminal that stopped reading cannot hold the
  // door (and its locks) for ever. 0: no waiting at all.
  int64_t write_stall_ms = 10 * 60 * 1000;
};

// A byte stream to or from somebody: the caller's line, or the keys of the
// local terminal.
class Transport {
 public:
  virtual ~Transport() = default;
  // Waits at most timeout_ms (0 only polls) for bytes and appends what came
  // to *out. kHangup: the other side is gone (end of input, EIO), or the
  // program is being ended (EndSignals::kEndWaits).
  virtual LineStatus read(std::string* out, int64_t timeout_ms) = 0;
  // Sends the bytes; false when the line is gone, when the other side took
  // no byte for the line's write_stall_ms, or once the program is being
  // ended. It never waits longer than that.
  virtual bool write(std::string_view bytes) = 0;
};

// The sysop's terminal: keys typed there, and a view of the local screen.
class LocalConsole {
 public:
  virtual ~LocalConsole() = default;
  // Raw bytes typed on the local keyboard (escape sequences of function and
  // cursor keys included), as Transport::read.
  virtual LineStatus read_keys(std::string* out, int64_t timeout_ms) = 0;
  // The keyboard types UTF-8 (the locale says so), as the screen is drawn.
  virtual bool keys_utf8() const { return false; }
  // Brings the terminal up to date with the screen.
  virtual void show(const VirtualScreen& screen) = 0;
  // Hides (false) or shows (true) the text cursor.
  virtual void set_cursor_visible(bool visible) = 0;
  // Gives the terminal back as it was found (modes, cursor, colours).
  virtual void restore() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Clock& clock() = 0;
  // The terminal the program runs on, or nullptr when none is attached. In
  // the door it is asked for only in LOCAL mode: otherwise standard input
  // and output belong to the caller.
  virtual LocalConsole* local_console() = 0;
  // The caller's line for the kit configuration's `caller` value; nullptr
  // with *error set when it cannot be opened.
  virtual std::unique_ptr<Transport> open_caller(const CallerSpec& caller, std::string* error) = 0;
  // One plain line for the sysop when there is no local console (standard
  // error).
  virtual void diagnostic(std::string_view line) = 0;
  // Text for standard output as it stands (a report, a summary for cron):
  // no line end is added.
  virtual void print(std::string_view text) = 0;
  // Free bytes of the file system holding `path`; -1 when unknown.
  virtual int64_t free_bytes(const std::string& path) = 0;
  // The absolute path of the running program's own file, symbolic links
  // resolved, so that a program finds the files installed beside it also
  // when started through a link; "" when it cannot be known.
  virtual std::string program_path() { return ""; }
};

// What SIGHUP (the board dropped the line) and SIGTERM (a shutdown) do to a
// program on the real platform.
enum class EndSignals {
  // End it at once, the terminal given back: the utility, whose files are
  // whole at every step. A SIGHUP without a console shown is ignored.
  kEndProgram,
  // End its waits, for good: every read of the caller's line or the
  // keyboard reports a hangup, every write to the caller fails and every
  // sleep of the clock returns at once, so the door closes the session as
  // after a lost carrier, writes the drop file back and exits.
  kEndWaits,
};

// Installs the real platform's signal handling (make_posix_platform does);
// SIGPIPE is ignored and SIGINT ends the program either way.
void handle_signals(EndSignals how);

// The real platform: system clock, terminal, standard input and output.
std::unique_ptr<Platform> make_posix_platform(EndSignals how = EndSignals::kEndProgram);

// The real telnet line on an already connected stream socket (telnet
// protocol handled, the socket never closed), its writes bounded by
// write_stall_ms as CallerSpec's; nullptr with *error set when fd is no such
// socket.
std::unique_ptr<Transport> open_socket_caller(int fd, int64_t write_stall_ms, std::string* error);

}  // namespace zobek
