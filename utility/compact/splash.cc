// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/splash.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "utility/compact/ansi_codes.h"
#include "utility/compact/panel_layout.h"

namespace zobek {
namespace {

// CP437 codes of the glyphs.
constexpr uint8_t kDarkShade = 0xB2;    // ▓
constexpr uint8_t kLightShade = 0xB0;   // ░
constexpr uint8_t kFullBlock = 0xDB;    // █
constexpr uint8_t kUpperHalf = 0xDF;    // ▀
constexpr uint8_t kLowerHalf = 0xDC;    // ▄
constexpr uint8_t kTopLeft = 0xDA;      // ┌
constexpr uint8_t kTopRight = 0xBF;     // ┐
constexpr uint8_t kBottomLeft = 0xC0;   // └
constexpr uint8_t kBottomRight = 0xD9;  // ┘
constexpr uint8_t kHorizontal = 0xC4;   // ─
constexpr uint8_t kVertical = 0xB3;     // │
constexpr uint8_t kTeeDown = 0xC2;      // ┬

enum Ink : uint8_t { kSkip, kGreen, kBrightCyan, kCyan, kBrightWhite };

// Indexed by Ink. Every row starts with the background's green on black, so
// the inks that keep the background draw on black as well.
constexpr const char* kInkSequence[] = {"", ansi::kGreenOnBlack, ansi::kBrightCyan,
                                        ansi::kCyanOnBlack, ansi::kBrightWhite};

struct Spot {
  uint8_t ch = ' ';
  Ink ink = kSkip;  // kSkip: left as the clear screen made it
};

// Rows 1..25, columns 1..80, as the finished splash shows them.
class Canvas {
 public:
  void put(int x, int y, uint8_t ch, Ink ink) { spots_[y - 1][x - 1] = {ch, ink}; }
  void fill(int x1, int x2, int y, uint8_t ch, Ink ink) {
    for (int x = x1; x <= x2; ++x) put(x, y, ch, ink);
  }
  void fill_rect(int x1, int x2, int y1, int y2, uint8_t ch, Ink ink) {
    for (int y = y1; y <= y2; ++y) fill(x1, x2, y, ch, ink);
  }
  void text(int x, int y, std::string_view s, Ink ink) {
    for (char c : s) put(x++, y, static_cast<uint8_t>(c), ink);
  }
  void skip(int x1, int x2, int y) { fill(x1, x2, y, ' ', kSkip); }
  const Spot& at(int x, int y) const { return spots_[y - 1][x - 1]; }

 private:
  std::array<std::array<Spot, 80>, 25> spots_{};
};

// A panel: a bright cyan frame of blocks around a cyan single-line box.
void draw_panel(Canvas& c, int left, int right, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    c.put(left, y, kFullBlock, kBrightCyan);
    c.put(right, y, kFullBlock, kBrightCyan);
  }
  c.fill(left + 1, right - 1, top, kUpperHalf, kBrightCyan);
  c.fill(left + 1, right - 1, bottom, kLowerHalf, kBrightCyan);
  const int bl = left + 1, br = right - 1, bt = top + 1, bb = bottom - 1;
  c.put(bl, bt, kTopLeft, kCyan);
  c.fill(bl + 1, br - 1, bt, kHorizontal, kCyan);
  c.put(br, bt, kTopRight, kCyan);
  for (int y = bt + 1; y < bb; ++y) {
    c.put(bl, y, kVertical, kCyan);
    c.put(br, y, kVertical, kCyan);
    c.skip(bl + 1, br - 1, y);
  }
  c.put(bl, bb, kBottomLeft, kCyan);
  c.fill(bl + 1, br - 1, bb, kHorizontal, kCyan);
  c.put(br, bb, kBottomRight, kCyan);
}

// A line centred between columns 8 and 73 of the upper box.
void centred(Canvas& c, int y, std::string_view s) {
  const int width = 73 - 8 + 1;
  const int n = static_cast<int>(s.size()) < width ? static_cast<int>(s.size()) : width;
  c.text(8 + (width - n) / 2, y, s.substr(0, static_cast<size_t>(n)), kBrightWhite);
}

Canvas splash_canvas() {
  Canvas c;
  c.fill_rect(3, 78, 3, 23, kDarkShade, kGreen);

  draw_panel(c, 6, 75, 4, 10);
  centred(c, 6, kSplashMakerLine);
  centred(c, 7, kSplashVersionLine);
  centred(c, 8, kSplashTitleLine);
  c.fill_rect(76, 77, 5, 10, kLightShade, kGreen);
  c.fill(8, 77, 11, kLightShade, kGreen);

  // The progress panel: its ruler has a tick above every label of the scale,
  // from the first dot of the bar to the last.
  draw_panel(c, 13, 68, 14, 21);
  const int first_tick = kPanelLeft, last_tick = kPanelLastDot.x;
  c.put(first_tick, kPanelRulerRow, kTopLeft, kBrightWhite);
  c.fill(first_tick + 1, last_tick - 1, kPanelRulerRow, kHorizontal, kBrightWhite);
  for (int x = first_tick + 5; x < last_tick; x += 5) {
    c.put(x, kPanelRulerRow, kTeeDown, kBrightWhite);
  }
  c.put(last_tick, kPanelRulerRow, kTopRight, kBrightWhite);
  c.text(kPanelScale.x, kPanelScale.y, kProgressScale, kBrightWhite);
  c.fill_rect(69, 70, 15, 21, kLightShade, kGreen);
  c.fill(16, 70, 22, kLightShade, kGreen);
  return c;
}

}  // namespace

void draw_splash(UtilityConsole& console) {
  const Canvas c = splash_canvas();
  std::string out = std::string(ansi::kGreenText) + ansi::kClearScreen;
  for (int y = 3; y <= 23; ++y) {
    out += ansi::cursor_to(3, y);
    Ink ink = kSkip;
    int skipped = 0;
    for (int x = 3; x <= 78; ++x) {
      const Spot& s = c.at(x, y);
      if (s.ink == kSkip) {
        ++skipped;
        continue;
      }
      if (skipped > 0) {
        out += ansi::cursor_forward(skipped);
        skipped = 0;
      }
      if (s.ink != ink) {
        out += kInkSequence[s.ink];
        ink = s.ink;
      }
      out.push_back(static_cast<char>(s.ch));
    }
  }
  out += ansi::kReset;
  console.write(out);
}

}  // namespace zobek
