// SPDX-License-Identifier: GPL-2.0-or-later
// The local screen: a virtual 80x25 screen that follows every byte sent to
// the caller as an ANSI-BBS terminal would (ANSI.SYS conventions). Bytes go
// in through feed(), which keeps its parser state between calls, so a
// sequence split across two writes still parses; the screen does no I/O.
//
// Understood: CSI H and f (row;col), A, B, C, D, J (2J clears and homes), K,
// m (0, 1, 5, 7, 22, 25, 27, 30-37, 39, 40-47, 49), s and u; CR, LF, BS, TAB;
// other control bytes are ignored. Printing at column 80 wraps to column 1 of
// the next row; a line feed or wrap at row 25 scrolls the screen up.
// Colours are kept in PC order (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 white) so they compare directly with "@X" codes.
// Reverse video (SGR 7) is kept simple: while it is on, characters and
// erasures are drawn with foreground and background swapped; bright and
// blink stay where they are.
//
// Cursor moves stop at the edges; BS never erases; TAB moves to the next
// column 8n + 1 without erasing; erasing and scrolling fill with blanks in
// the current colours. Private sequences (ESC[?25l), other escapes and
// unknown CSI finals are swallowed without effect.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

struct Cell {
  uint8_t ch = ' ';  // CP437 code
  uint8_t fg = 7;    // 0..7, PC order
  uint8_t bg = 0;    // 0..7, PC order
  bool bright = false;
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class VirtualScreen {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 25;

  VirtualScreen();

  void feed(std::string_view bytes);

  // Local-only operations (the kit's local_goto_xy, local_clear_screen).
  void move_to(int x, int y);  // values clamped into the screen
  void clear();                // blanks in the current colours, cursor home

  int where_x() const { return x_; }  // 1..80
  int where_y() const { return y_; }  // 1..25

  // 1-based; out-of-range positions give a blank cell.
  const Cell& cell(int x, int y) const;
  // The colours the next character is drawn in (ch unused).
  const Cell& pen() const { return pen_; }

  // The characters of n cells from (x, y) on one row, as CP437 bytes.
  std::string text(int x, int y, int n) const;
  // Row y without trailing blanks.
  std::string row(int y) const;
  // The colour of a cell as its "@X" code, e.g. "@X0E" or "@X82".
  std::string colour_code(int x, int y) const;
  // Every row, trailing blanks cut, one per line with its row number: for
  // test failure messages.
  std::string dump() const;

  // Rises whenever a cell or the cursor changes.
  uint64_t version() const { return version_; }

 private:
  void control(uint8_t ch);
  void put(uint8_t ch);
  void line_feed();
  void scroll_up();
  void set_cursor(int x, int y);
  // Blanks the cells from index `from` up to but not including `to`.
  void erase(int from, int to);
  // The colours a drawn character gets: the pen, swapped under reverse.
  Cell ink(uint8_t ch) const;
  void csi(uint8_t final_byte);
  void sgr();

  std::array<Cell, kWidth * kHeight> cells_{};
  int x_ = 1, y_ = 1;
  int saved_x_ = 1, saved_y_ = 1;
  Cell pen_{};  // current colours; ch unused
  bool reverse_ = false;
  enum class State { kText, kEscape, kEscapeIntermediate, kCsi } state_ = State::kText;
  std::string params_;
  bool csi_ignored_ = false;  // private, too long or with intermediates
  uint64_t version_ = 0;
};

}  // namespace zobek
