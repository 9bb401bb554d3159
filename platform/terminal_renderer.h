// SPDX-License-Identifier: GPL-2.0-or-later
// The local screen drawn onto the sysop's real terminal: both programs show
// their virtual screen through it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/virtual_screen.h"

namespace zobek {

// Renders a virtual screen onto a real terminal: the first frame clears it
// and draws every cell, later frames only the cells that changed, each run of
// them positioned explicitly (so a terminal larger than 80x25 stays right),
// then puts the terminal's cursor where the screen's is. Colours are set with
// SGR only when they change. CP437 glyphs go out as UTF-8 when utf8 is set,
// as the raw bytes otherwise (codes below 32 and 127 then go out as blanks,
// since a real terminal would act on them). The bottom-right cell is written
// like any other, but nothing is ever printed after it, so a terminal that
// wraps late does not scroll. frame() gives "" when nothing changed.
class TerminalRenderer {
 public:
  explicit TerminalRenderer(bool utf8) : utf8_(utf8) {}
  std::string frame(const VirtualScreen& screen);
  // The next frame clears the terminal and draws every cell again.
  void invalidate() { have_last_ = false; }

 private:
  void draw_run(const VirtualScreen& screen, int y, int from, int to, std::string* out);

  bool utf8_;
  bool have_last_ = false;
  std::array<Cell, VirtualScreen::kWidth * VirtualScreen::kHeight> last_{};
  int last_x_ = 0, last_y_ = 0;  // the terminal's cursor after the last frame
  Cell attr_{};                  // the colours last set on the terminal
};

}  // namespace zobek
