// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/utility_console.h"

#include <utility>

namespace zobek {

UtilityConsole::UtilityConsole(Platform& platform)
    : platform_(platform), terminal_(platform.local_console()) {}

UtilityConsole::~UtilityConsole() {
  // Empty after restore_terminal, so no line is told twice.
  for (const std::string& line : untold_) platform_.diagnostic(line);
}

void UtilityConsole::write(std::string_view bytes) { screen_.feed(bytes); }

void UtilityConsole::move_to(int x, int y) { screen_.move_to(x, y); }

void UtilityConsole::flush() {
  if (terminal_ == nullptr) return;
  if (shown_ && screen_.version() == shown_version_) return;
  // A change 20 ms after the last showing stays pending for a later call; the first showing is not
  // held back.
  if (shown_ && platform_.clock().now_ms() - shown_at_ms_ < kFrameMs) return;
  show_now();
}

void UtilityConsole::show_now() {
  if (terminal_ == nullptr) return;
  if (shown_ && screen_.version() == shown_version_) return;
  terminal_->show(screen_);
  shown_ = true;
  shown_version_ = screen_.version();
  // Read after the drawing, so the time the drawing takes does not count towards kFrameMs.
  shown_at_ms_ = platform_.clock().now_ms();
}

void UtilityConsole::delay_ms(int64_t ms) {
  if (terminal_ == nullptr) return;
  show_now();
  platform_.clock().sleep_ms(ms);
}

void UtilityConsole::hide_cursor() {
  if (terminal_ != nullptr) terminal_->set_cursor_visible(false);
}

void UtilityConsole::restore_terminal() {
  if (terminal_ == nullptr) return;
  show_now();
  terminal_->restore();
  for (const std::string& line : untold_) platform_.diagnostic(line);
  untold_.clear();
}

void UtilityConsole::tell_sysop(std::string line) {
  if (terminal_ == nullptr) {
    platform_.diagnostic(line);
  } else {
    untold_.push_back(std::move(line));
  }
}

void UtilityConsole::report(std::string_view text) {
  if (terminal_ == nullptr) platform_.diagnostic(plain_text(text));
}

std::string plain_text(std::string_view text) {
  std::string plain;
  size_t i = 0;
  while (i < text.size()) {
    // An ESC without a following [ is kept as text.
    if (text[i] == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
      // Parameters and intermediates run up to the final byte, 0x40..0x7E.
      i += 2;
      while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E)) ++i;
      // Steps over the final byte; an unterminated sequence swallows the rest of the text.
      ++i;
      continue;
    }
    plain.push_back(text[i++]);
  }
  const size_t first = plain.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = plain.find_last_not_of(' ');
  // For "  Done " first is 2 and last is 5, which keeps four characters.
  return plain.substr(first, last - first + 1);
}

}  // namespace zobek
