// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual ANSI-BBS screen on any bytes a door or a screen file may
// send, split at places taken from the input (split_input.h).
//
// Properties: the same screen (every cell and the cursor) however the
// bytes are split, down to one byte a feed; the cursor never leaves the
// 80x25 screen; the version rises whenever a cell or the cursor changes.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/split_input.h"
#include "platform/virtual_screen.h"

namespace zobek::fuzz {
namespace {

std::string difference(const VirtualScreen& a, const VirtualScreen& b) {
  for (int y = 1; y <= VirtualScreen::kHeight; ++y) {
    for (int x = 1; x <= VirtualScreen::kWidth; ++x) {
      if (!(a.cell(x, y) == b.cell(x, y))) {
        return "cell " + std::to_string(x) + "," + std::to_string(y) + ": " +
               shown(a.text(x, y, 1)) + " " + a.colour_code(x, y) + " / " + shown(b.text(x, y, 1)) +
               " " + b.colour_code(x, y);
      }
    }
  }
  if (a.where_x() != b.where_x() || a.where_y() != b.where_y()) {
    return "cursor " + std::to_string(a.where_x()) + "," + std::to_string(a.where_y()) + " / " +
           std::to_string(b.where_x()) + "," + std::to_string(b.where_y());
  }
  return "";
}

struct Look {
  Cell cells[VirtualScreen::kWidth * VirtualScreen::kHeight];
  int x, y;
  uint64_t version;
};

Look look(const VirtualScreen& s) {
  Look l;
  for (int y = 1; y <= VirtualScreen::kHeight; ++y) {
    for (int x = 1; x <= VirtualScreen::kWidth; ++x) {
      l.cells[(y - 1) * VirtualScreen::kWidth + (x - 1)] = s.cell(x, y);
    }
  }
  l.x = s.where_x();
  l.y = s.where_y();
  l.version = s.version();
  return l;
}

bool changed(const Look& a, const Look& b) {
  if (a.x != b.x || a.y != b.y) return true;
  for (size_t i = 0; i < VirtualScreen::kWidth * VirtualScreen::kHeight; ++i) {
    if (!(a.cells[i] == b.cells[i])) return true;
  }
  return false;
}

}  // namespace
}  // namespace zobek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobek;
  using namespace zobek::fuzz;
  const SplitInput in = split_input(data, size);

  VirtualScreen whole;
  whole.feed(in.stream);
  VirtualScreen cut;
  Look before = look(cut);
  for (std::string_view piece : in.pieces) {
    cut.feed(piece);
    const Look after = look(cut);
    FUZZ_CHECK(cut.where_x() >= 1 && cut.where_x() <= VirtualScreen::kWidth && cut.where_y() >= 1 &&
                   cut.where_y() <= VirtualScreen::kHeight,
               "cursor at " + std::to_string(cut.where_x()) + "," + std::to_string(cut.where_y()));
    FUZZ_CHECK(!changed(before, after) || after.version > before.version,
               "the screen changed and its version stayed " + std::to_string(after.version));
    before = after;
  }
  VirtualScreen bytewise;
  for (char c : in.stream) bytewise.feed(std::string_view(&c, 1));
  const std::string cut_diff = difference(cut, whole);
  FUZZ_CHECK(cut_diff.empty(), "cut: " + cut_diff);
  const std::string byte_diff = difference(bytewise, whole);
  FUZZ_CHECK(byte_diff.empty(), "one byte a feed: " + byte_diff);
  return 0;
}
