// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_renderer.h"

#include <string>

#include "platform/cp437.h"
#include "platform/virtual_screen.h"

namespace zobek {

namespace {

constexpr int kWidth = VirtualScreen::kWidth;
constexpr int kHeight = VirtualScreen::kHeight;

// PC colour order to SGR order (the mapping is its own inverse).
constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

bool same_colours(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bright == b.bright && a.blink == b.blink;
}

void position(int x, int y, std::string* out) {
  *out += "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

// Always from SGR 0, so no attribute the terminal had before can leak in.
void set_colours(const Cell& c, std::string* out) {
  *out += "\x1b[0";
  if (c.bright) *out += ";1";
  if (c.blink) *out += ";5";
  *out += ";3";
  *out += kPcToAnsi[c.fg & 7];
  *out += ";4";
  *out += kPcToAnsi[c.bg & 7];
  *out += 'm';
}

}  // namespace

std::string TerminalRenderer::frame(const VirtualScreen& screen) {
  std::string out;
  const bool full = !have_last_;
  if (full) {
    out += "\x1b[0m\x1b[2J";
    attr_ = Cell{};
    attr_.fg = 0xFF;  // the terminal's own default colours: unknown
  }
  for (int y = 1; y <= kHeight; ++y) {
    int x = 1;
    while (x <= kWidth) {
      auto changed = [&](int cx) {
        return full || !(screen.cell(cx, y) == last_[(y - 1) * kWidth + (cx - 1)]);
      };
      if (!changed(x)) {
        ++x;
        continue;
      }
      const int from = x;
      while (x <= kWidth && changed(x)) ++x;
      draw_run(screen, y, from, x, &out);
    }
  }
  const int cx = screen.where_x(), cy = screen.where_y();
  if (!out.empty() || cx != last_x_ || cy != last_y_) {
    position(cx, cy, &out);
    last_x_ = cx;
    last_y_ = cy;
  }
  have_last_ = true;
  return out;
}

// Each run is positioned on its own and never crosses a row end, so nothing
// is printed after column 80 and the bottom-right cell cannot scroll.
void TerminalRenderer::draw_run(const VirtualScreen& screen, int y, int from, int to,
                                std::string* out) {
  position(from, y, out);
  for (int x = from; x < to; ++x) {
    const Cell& c = screen.cell(x, y);
    if (!same_colours(c, attr_)) {
      set_colours(c, out);
      attr_ = c;
    }
    if (utf8_) {
      *out += cp437_to_utf8(c.ch);
    } else {
      out->push_back(c.ch < 32 || c.ch == 127 ? ' ' : static_cast<char>(c.ch));
    }
    last_[(y - 1) * kWidth + (x - 1)] = c;
  }
}

}  // namespace zobek
