// SPDX-License-Identifier: GPL-2.0-or-later
// The utility's screen. Every pass writes its ANSI byte stream into a
// virtual 80x25 screen of its own; flush() brings the sysop's terminal up to
// date with it when the utility runs on one. Without a terminal (output
// redirected, a cron job) the screen is kept but never shown, the pauses
// that only serve a watching sysop are skipped, and the messages the sysop
// must not miss go to the platform's diagnostics as plain lines instead.
//
// A pass changes the screen for every record it reads, far more often than
// anyone can see; a redraw costs a write to the terminal, so flush() draws
// at most about 30 times a second, timed by the platform's clock. What a
// flush left undrawn is drawn by the next one after that time, and always by
// the pauses and at the end of the run, so the sysop always sees the last
// state of the bar and every message.
//
// Used by every module of utility/; nothing else in the utility touches the
// platform's console or clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/virtual_screen.h"

namespace zobek {

class UtilityConsole {
 public:
  static constexpr int64_t kFrameMs = 33;

  explicit UtilityConsole(Platform& platform);
  ~UtilityConsole();  // tells what tell_sysop still holds
  UtilityConsole(const UtilityConsole&) = delete;
  UtilityConsole& operator=(const UtilityConsole&) = delete;

  // Feeds ANSI bytes to the screen; nothing reaches the terminal before the
  // next flush.
  void write(std::string_view bytes);
  // Direct cursor positioning, x the column and y the row, both from 1.
  void move_to(int x, int y);
  // Shows the screen on the terminal when there is one, it changed since it
  // was last shown, and the last showing is kFrameMs or more ago.
  void flush();
  // As flush, however recent the last showing.
  void show_now();
  // Shows the screen now, then waits ms on the platform's clock; without a
  // terminal nobody reads the screen, so nothing is waited for.
  void delay_ms(int64_t ms);

  // The text cursor: hidden for the run, and the terminal given back, the
  // screen shown as it stands, as it was found at the end.
  void hide_cursor();
  void restore_terminal();

  // A message for the sysop. On a terminal it is on the screen already;
  // without one it goes to the diagnostics as one line, its escape
  // sequences and outer blanks dropped.
  void report(std::string_view text);
  // A line for the sysop's diagnostics (standard error) in any case: at
  // once without a terminal, and with one once the terminal is given back,
  // so that it never lands on the screen.
  void tell_sysop(std::string line);

  bool has_terminal() const { return terminal_ != nullptr; }
  const VirtualScreen& screen() const { return screen_; }

 private:
  Platform& platform_;
  LocalConsole* terminal_;
  VirtualScreen screen_;
  std::vector<std::string> untold_;  // held by tell_sysop for the end
  bool shown_ = false;
  uint64_t shown_version_ = 0;
  int64_t shown_at_ms_ = 0;
};

// The text without its ESC [ ... sequences and without leading and trailing
// blanks: what a message says, for a plain line.
std::string plain_text(std::string_view text);

}  // namespace zobek
