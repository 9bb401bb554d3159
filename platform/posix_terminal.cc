// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's terminal as the local console: keys read raw (Ctrl-C still
// interrupts), the local screen drawn by TerminalRenderer in UTF-8 when the
// locale says so.
#include "platform/posix_terminal.h"

#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include <clocale>

#include "platform/posix_io.h"
#include "platform/posix_tty.h"
#include "platform/terminal_renderer.h"
#include "platform/virtual_screen.h"

namespace zobek::posix {

namespace {

bool locale_is_utf8() {
  setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

class TerminalConsole : public LocalConsole {
 public:
  TerminalConsole() : utf8_(locale_is_utf8()), renderer_(utf8_) {
    raw_ = enter_raw_mode(STDIN_FILENO, true);
  }
  ~TerminalConsole() override { restore(); }

  bool keys_utf8() const override { return utf8_; }

  LineStatus read_keys(std::string* out, int64_t timeout_ms) override {
    if (!raw_) raw_ = enter_raw_mode(STDIN_FILENO, true);
    return read_fd(STDIN_FILENO, out, timeout_ms);
  }

  void show(const VirtualScreen& screen) override {
    if (!raw_) raw_ = enter_raw_mode(STDIN_FILENO, true);
    shown_ = true;
    set_console_shown(true);
    std::string frame = renderer_.frame(screen);
    if (!frame.empty()) write_fd(STDOUT_FILENO, frame);
  }

  void set_cursor_visible(bool visible) override {
    write_fd(STDOUT_FILENO, visible ? "\x1b[?25h" : "\x1b[?25l");
  }

  // The last frame stays on the terminal; the shell's prompt comes below
  // it, in the terminal's own colours.
  void restore() override {
    if (shown_) write_fd(STDOUT_FILENO, "\x1b[0m\x1b[?25h\x1b[25;1H\r\n");
    shown_ = false;
    set_console_shown(false);
    renderer_.invalidate();
    if (raw_) restore_terminal_mode();
    raw_ = false;
  }

 private:
  bool utf8_;
  TerminalRenderer renderer_;
  bool raw_ = false;
  bool shown_ = false;
};

}  // namespace

std::unique_ptr<LocalConsole> make_terminal_console() {
  return std::make_unique<TerminalConsole>();
}

}  // namespace zobek::posix
