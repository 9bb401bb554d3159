// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/screen_assert.h"

#include "platform/cp437.h"

namespace zobek::test {

namespace {

// CP437 text as a quoted UTF-8 string, so a failure shows the glyphs.
std::string shown(const std::string& cp437) {
  std::string out = "\"";
  for (char c : cp437) out += cp437_to_utf8(static_cast<uint8_t>(c));
  return out + "\"";
}

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

::testing::AssertionResult ScreenShows(const VirtualScreen& screen, int x, int y,
                                       const std::string& text, const std::string& colour) {
  const int n = static_cast<int>(text.size());
  // Places count from 1, and the last cell is x + n - 1: three characters at x = 5 end in column
  // 7.
  if (x < 1 || y < 1 || y > VirtualScreen::kHeight || x + n - 1 > VirtualScreen::kWidth) {
    return ::testing::AssertionFailure()
           << "at " << at(x, y) << ": " << shown(text) << " does not fit on the screen";
  }
  const std::string actual = screen.text(x, y, n);
  if (actual != text) {
    return ::testing::AssertionFailure() << "at " << at(x, y) << ": expected " << shown(text)
                                         << ", screen shows " << shown(actual) << "\n"
                                         << screen.dump();
  }
  if (colour.empty()) return ::testing::AssertionSuccess();
  for (int i = 0; i < n; ++i) {
    // A blank is passed over whatever its colour, so one expected colour can cover words with
    // differently coloured gaps.
    if (text[i] == ' ') continue;
    const std::string got = screen.colour_code(x + i, y);
    if (got != colour) {
      return ::testing::AssertionFailure()
             << "at " << at(x, y) << ": " << shown(text) << " expected in " << colour << ", but "
             << shown(text.substr(i, 1)) << " at " << at(x + i, y) << " is in " << got << "\n"
             << screen.dump();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zobek::test
