// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/virtual_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace zobek {

namespace {

constexpr int kCells = VirtualScreen::kWidth * VirtualScreen::kHeight;

// The longest parameter string kept; anything longer is no sequence a door
// sends, so it is swallowed rather than grown without bound.
constexpr size_t kMaxParams = 32;
constexpr int kMaxParamCount = 16;

// SGR colour numbers run red, green, yellow, blue...; the PC's run blue,
// green, cyan, red... The mapping is its own inverse.
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int index_of(int x, int y) { return (y - 1) * VirtualScreen::kWidth + (x - 1); }

// The numbers of a CSI parameter string: missing ones (";5", "") are -1,
// each clamped so a flood of digits cannot overflow.
int parse_params(const std::string& text, int* values) {
  int count = 0;
  int current = -1;
  for (char c : text) {
    if (c == ';') {
      if (count < kMaxParamCount) values[count++] = current;
      current = -1;
    } else if (c >= '0' && c <= '9') {
      current = std::min((current < 0 ? 0 : current) * 10 + (c - '0'), 9999);
    }
  }
  if (count < kMaxParamCount) values[count++] = current;
  return count;
}

char hex_digit(int v) { return "0123456789ABCDEF"[v & 15]; }

}  // namespace

VirtualScreen::VirtualScreen() = default;

void VirtualScreen::feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    switch (state_) {
      case State::kText:
        if (b == 0x1B) {
          state_ = State::kEscape;
        } else if (b < 0x20) {
          control(b);
        } else {
          put(b);
        }
        break;
      case State::kEscape:
        if (b == '[') {
          state_ = State::kCsi;
          params_.clear();
          csi_ignored_ = false;
        } else if (b >= 0x20 && b <= 0x2F) {
          state_ = State::kEscapeIntermediate;  // e.g. ESC ( B
        } else if (b != 0x1B) {
          state_ = State::kText;  // a two-byte escape: nothing on this screen
        }
        break;
      case State::kEscapeIntermediate:
        if (b < 0x20 || b > 0x2F) state_ = State::kText;
        break;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kText;
          if (!csi_ignored_) csi(b);
        } else if (b >= 0x30 && b <= 0x3F) {
          // A marker (<, =, >, ?) anywhere makes it a private sequence.
          if (b >= 0x3C) csi_ignored_ = true;
          if (params_.size() < kMaxParams) {
            params_.push_back(static_cast<char>(b));
          } else {
            csi_ignored_ = true;
          }
        } else if (b >= 0x20 && b <= 0x2F) {
          csi_ignored_ = true;  // intermediates: no sequence of ours has them
        } else if (b == 0x1B) {
          state_ = State::kEscape;
        } else if (b == 0x18 || b == 0x1A) {
          state_ = State::kText;  // CAN and SUB cancel the sequence
        } else if (b < 0x20) {
          control(b);  // as a VT does, controls act in the middle of a sequence
        } else {
          state_ = State::kText;  // DEL or a high byte: a broken sequence
        }
        break;
    }
  }
}

void VirtualScreen::control(uint8_t ch) {
  switch (ch) {
    case '\r':
      set_cursor(1, y_);
      break;
    case '\n':
      line_feed();
      break;
    case '\b':
      set_cursor(std::max(1, x_ - 1), y_);
      break;
    case '\t':
      set_cursor(std::min(kWidth, ((x_ - 1) / 8 + 1) * 8 + 1), y_);
      break;
    default:
      break;  // NUL, BEL and the rest show nothing
  }
}

Cell VirtualScreen::ink(uint8_t ch) const {
  Cell c = pen_;
  c.ch = ch;
  if (reverse_) std::swap(c.fg, c.bg);
  return c;
}

void VirtualScreen::put(uint8_t ch) {
  cells_[index_of(x_, y_)] = ink(ch);
  ++version_;
  // A DOS console wraps at once: the cursor never rests past column 80.
  if (x_ < kWidth) {
    ++x_;
  } else {
    x_ = 1;
    line_feed();
  }
}

void VirtualScreen::line_feed() {
  if (y_ < kHeight) {
    set_cursor(x_, y_ + 1);
  } else {
    scroll_up();
  }
}

void VirtualScreen::scroll_up() {
  std::copy(cells_.begin() + kWidth, cells_.end(), cells_.begin());
  erase(kCells - kWidth, kCells);
}

void VirtualScreen::set_cursor(int x, int y) {
  x = std::clamp(x, 1, kWidth);
  y = std::clamp(y, 1, kHeight);
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  ++version_;
}

void VirtualScreen::erase(int from, int to) {
  std::fill(cells_.begin() + from, cells_.begin() + to, ink(' '));
  ++version_;
}

void VirtualScreen::move_to(int x, int y) { set_cursor(x, y); }

void VirtualScreen::clear() {
  erase(0, kCells);
  set_cursor(1, 1);
}

void VirtualScreen::csi(uint8_t final_byte) {
  int p[kMaxParamCount];
  const int n = parse_params(params_, p);
  // Counts and coordinates: missing or 0 mean 1.
  auto arg = [&](int i) { return i < n && p[i] > 0 ? p[i] : 1; };
  // Selectors (J, K): missing means 0.
  const int mode = p[0] < 0 ? 0 : p[0];
  const int here = index_of(x_, y_);
  const int line = index_of(1, y_);
  switch (final_byte) {
    case 'H':
    case 'f':
      set_cursor(arg(1), arg(0));
      break;
    case 'A':
      set_cursor(x_, y_ - arg(0));
      break;
    case 'B':
      set_cursor(x_, y_ + arg(0));
      break;
    case 'C':
      set_cursor(x_ + arg(0), y_);
      break;
    case 'D':
      set_cursor(x_ - arg(0), y_);
      break;
    case 'J':
      if (mode == 0) erase(here, kCells);
      if (mode == 1) erase(0, here + 1);
      if (mode == 2) clear();
      break;
    case 'K':
      if (mode == 0) erase(here, line + kWidth);
      if (mode == 1) erase(line, here + 1);
      if (mode == 2) erase(line, line + kWidth);
      break;
    case 'm':
      sgr();
      break;
    case 's':
      saved_x_ = x_;
      saved_y_ = y_;
      break;
    case 'u':
      set_cursor(saved_x_, saved_y_);
      break;
    default:
      break;
  }
}

void VirtualScreen::sgr() {
  int p[kMaxParamCount];
  const int n = parse_params(params_, p);
  for (int i = 0; i < n; ++i) {
    const int v = p[i] < 0 ? 0 : p[i];
    if (v == 0) {
      pen_ = Cell{};
      reverse_ = false;
    } else if (v == 1) {
      pen_.bright = true;
    } else if (v == 5) {
      pen_.blink = true;
    } else if (v == 7) {
      reverse_ = true;
    } else if (v == 22) {
      pen_.bright = false;
    } else if (v == 25) {
      pen_.blink = false;
    } else if (v == 27) {
      reverse_ = false;
    } else if (v >= 30 && v <= 37) {
      pen_.fg = kAnsiToPc[v - 30];
    } else if (v == 39) {
      pen_.fg = 7;
    } else if (v >= 40 && v <= 47) {
      pen_.bg = kAnsiToPc[v - 40];
    } else if (v == 49) {
      pen_.bg = 0;
    }
  }
}

const Cell& VirtualScreen::cell(int x, int y) const {
  static const Cell kBlank{};
  if (x < 1 || x > kWidth || y < 1 || y > kHeight) return kBlank;
  return cells_[index_of(x, y)];
}

std::string VirtualScreen::text(int x, int y, int n) const {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(cell(x + i, y).ch));
  return out;
}

std::string VirtualScreen::row(int y) const {
  std::string out = text(1, y, kWidth);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string VirtualScreen::colour_code(int x, int y) const {
  const Cell& c = cell(x, y);
  return {'@', 'X', hex_digit(c.bg + (c.blink ? 8 : 0)), hex_digit(c.fg + (c.bright ? 8 : 0))};
}

std::string VirtualScreen::dump() const {
  std::string out;
  char number[8];
  for (int y = 1; y <= kHeight; ++y) {
    std::snprintf(number, sizeof number, "%2d|", y);
    out += number;
    for (char c : row(y)) out += cp437_to_utf8(static_cast<uint8_t>(c));
    out += '\n';
  }
  out += "cursor at " + std::to_string(x_) + "," + std::to_string(y_) + "\n";
  return out;
}

}  // namespace zobek
