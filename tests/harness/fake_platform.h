// SPDX-License-Identifier: GPL-2.0-or-later
// The test platform: a fake clock that moves only when the program waits, a
// scripted caller on the line (or on the local keyboard in LOCAL mode), and
// the diagnostics the program gave the sysop. Tests run a whole door session
// in one process against it and then read the kit's virtual screen and the
// files on disk.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/virtual_screen.h"

namespace zobek::test {

// Starts at 2026-12-21 10:00:00 unless a test sets `start`.
class FakeClock : public Clock {
 public:
  int64_t now_ms() override { return now_; }
  void sleep_ms(int64_t ms) override;  // advances, and counts in slept_ms
  WallTime wall_time() override;       // start + elapsed time
  void advance(int64_t ms) { now_ += ms; }

  WallTime start{{2026, 12, 21}, 10, 0, 0};
  int64_t slept_ms = 0;
  // Called at the start of every sleep: a test looks at the screens during
  // a pause.
  std::function<void(int64_t ms)> on_sleep;

 private:
  int64_t now_ = 0;
};

// What a caller does, step by step. A key step becomes visible only when the
// program waits for input (a read with a time-out above 0), the way a caller
// answers what he sees; a poll (time-out 0) sees only type_ahead bytes. When
// the script is used up the caller stays silent; after six hours of silence
// he hangs up, so a faulty loop cannot spin forever.
class ScriptedLine : public Transport {
 public:
  explicit ScriptedLine(FakeClock& clock) : clock_(clock) {}

  // One burst of bytes that arrives together at the next wait ("\x1b[A").
  ScriptedLine& key(std::string_view bytes);
  // Each byte of text as a key of its own.
  ScriptedLine& type(std::string_view text);
  // Bytes already waiting, visible even to polls: at once when the script
  // is used up, else when the program's reads reach this point.
  ScriptedLine& type_ahead(std::string_view bytes);
  // The caller stays silent for ms of the program's waiting.
  ScriptedLine& wait(int64_t ms);
  // n silent waits of 30 seconds.
  ScriptedLine& silent_waits(int n) { return wait(int64_t{30000} * n); }
  // The carrier drops.
  ScriptedLine& hang_up();
  // When the program next waits for input at this point of the script (a
  // read with a time-out above 0, so after it drew its prompt), the caller's
  // screen as it is then is copied into *into.
  ScriptedLine& snapshot(VirtualScreen* into);
  // Runs fn when the program next waits for input at this point.
  ScriptedLine& then(std::function<void()> fn);
  // From this point (reached by any read, a poll included) the caller's
  // terminal takes no more output: each write waits the line's whole
  // write_stall_ms on the clock and fails, as a terminal that stopped
  // reading makes the real line do.
  ScriptedLine& stop_reading();

  // The caller's screen: every byte sent so far played on a fresh screen.
  VirtualScreen screen() const;

  LineStatus read(std::string* out, int64_t timeout_ms) override;
  bool write(std::string_view bytes) override;

  // Every byte the program sent on this line, and in how many writes.
  std::string sent;
  int writes = 0;
  // The bound of the line the program opened (CallerSpec::write_stall_ms),
  // and the writes that ran into it.
  int64_t write_stall_ms = 10 * 60 * 1000;
  int stalled_writes = 0;
  bool reading() const { return reading_; }
  bool hung_up() const { return hung_up_; }
  bool script_done() const { return steps_.empty() && ahead_.empty(); }

 private:
  struct Step {
    enum Kind { kKey, kWait, kHangup, kCall, kAhead, kStopReading } kind;
    std::string bytes;
    int64_t ms = 0;
    std::function<void()> fn;
  };
  FakeClock& clock_;
  std::deque<Step> steps_;
  std::string ahead_;
  int64_t idle_ms_ = 0;
  bool hung_up_ = false;
  bool reading_ = true;
};

// A local terminal whose keys are a ScriptedLine and which remembers how
// often it was asked to show the screen.
class FakeConsole : public LocalConsole {
 public:
  explicit FakeConsole(FakeClock& clock) : keys(clock) {}
  LineStatus read_keys(std::string* out, int64_t timeout_ms) override {
    return keys.read(out, timeout_ms);
  }
  void show(const VirtualScreen& screen) override {
    ++frames;
    shown = screen;
  }
  void set_cursor_visible(bool visible) override { cursor_visible = visible; }
  bool keys_utf8() const override { return utf8; }
  void restore() override { restored = true; }

  ScriptedLine keys;
  int frames = 0;
  VirtualScreen shown;  // the local screen as last shown
  bool cursor_visible = true;
  bool restored = false;
  bool utf8 = false;  // the keyboard types UTF-8
};

// Answers Platform::clock() from the derived class's FakeClock, so that
// FakePlatform can name its clock member `clock` (tests write
// platform.clock.advance(...)) while the kit calls platform.clock().
class FakePlatformClock : public Platform {
 public:
  Clock& clock() override { return fake_clock(); }

 protected:
  virtual FakeClock& fake_clock() = 0;
};

class TelnetPeer;

class FakePlatform : public FakePlatformClock {
 public:
  FakePlatform() : caller(clock), console(clock) {}

  LocalConsole* local_console() override { return has_console ? &console : nullptr; }
  // "stdio": the scripted caller. "socket": with a telnet_peer whose door
  // end is the socket asked for, the real telnet line on it, driven by the
  // peer's script; otherwise an error. Every request is kept in opened.
  std::unique_ptr<Transport> open_caller(const CallerSpec& wanted, std::string* error) override;
  void diagnostic(std::string_view line) override { diagnostics.emplace_back(line); }
  void print(std::string_view text) override { printed += text; }
  int64_t free_bytes(const std::string&) override { return free_space; }
  std::string program_path() override { return program; }

  FakeClock clock;
  ScriptedLine caller;  // the remote caller (outside LOCAL mode)
  FakeConsole console;  // the local terminal (keys used in LOCAL mode)
  bool has_console = true;
  std::vector<std::string> diagnostics;
  std::string printed;  // what went to standard output
  int64_t free_space = int64_t{1} << 40;
  std::string program;  // what program_path() answers ("" unknown)
  int callers_opened = 0;
  std::vector<CallerSpec> asked;  // every open_caller request
  TelnetPeer* telnet_peer = nullptr;

 protected:
  FakeClock& fake_clock() override { return clock; }
};

}  // namespace zobek::test
