// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_screen.h"

namespace zobek::test {
namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalRendererTest, FirstFrameClearsAndDrawsEveryRow) {
  VirtualScreen s;
  // The blue background is set before the clear, so all cells share one colour and a single colour
  // sequence is enough.
  s.feed("\x1b[44m\x1b[2J\x1b[3;5HHi");
  TerminalRenderer r(false);
  const std::string out = r.frame(s);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << testing::PrintToString(out);
  for (int y = 1; y <= 25; ++y) {
    EXPECT_EQ(count(out, "\x1b[" + std::to_string(y) + ";1H"), 1u) << "row " << y;
  }
  EXPECT_EQ(count(out, "\x1b[0;37;44m"), 1u) << "one colour for the whole screen";
  EXPECT_NE(out.find("\x1b[3;1H    Hi  "), std::string::npos);
  // The bottom-right cell is the last one written, and only the cursor
  // positioning follows it, so nothing is printed past it.
  const std::string tail = "\x1b[25;1H" + std::string(80, ' ') + "\x1b[3;7H";
  // A shorter output would make the unsigned subtraction below wrap, so the test must stop here.
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST(TerminalRendererTest, LaterFramesDrawOnlyChangedCells) {
  VirtualScreen s;
  s.feed("hello");
  TerminalRenderer r(false);
  r.frame(s);
  EXPECT_EQ(r.frame(s), "") << "nothing changed";

  s.feed("\x1b[1;2Ha");
  EXPECT_EQ(r.frame(s), "\x1b[1;2Ha\x1b[1;3H");

  // Row 1 reads "hallo" by now, so only columns 2 and 5 differ and the renderer jumps over the two
  // l's.
  s.feed("\x1b[1;1Hhe\x1b[1;5HO");  // h is unchanged; e and O are new
  EXPECT_EQ(r.frame(s), "\x1b[1;2He\x1b[1;5HO\x1b[1;6H");

  s.feed("\x1b[20;20H");
  EXPECT_EQ(r.frame(s), "\x1b[20;20H") << "only the cursor moved";
}

TEST(TerminalRendererTest, ColoursAreSetOnlyWhenTheyChange) {
  VirtualScreen s;
  TerminalRenderer r(false);
  r.frame(s);
  s.feed("\x1b[3;5H\x1b[1;5;33;41mY");
  EXPECT_EQ(r.frame(s), "\x1b[3;5H\x1b[0;1;5;33;41mY\x1b[3;6H");
  s.feed("Z");
  EXPECT_EQ(r.frame(s), "\x1b[3;6HZ\x1b[3;7H") << "the terminal still has these colours";
  s.feed("\x1b[0m\x1b[4;1Hq");
  EXPECT_EQ(r.frame(s), "\x1b[4;1H\x1b[0;37;40mq\x1b[4;2H");
  s.feed("\x1b[4;1H\x1b[34mq");  // same character, new colour
  EXPECT_EQ(r.frame(s), "\x1b[4;1H\x1b[0;34;40mq\x1b[4;2H");
}

TEST(TerminalRendererTest, GlyphsAsUtf8OrRawCp437) {
  VirtualScreen s;
  s.feed("\xb2\xdb");
  TerminalRenderer utf8(true);
  TerminalRenderer raw(false);
  EXPECT_NE(utf8.frame(s).find("\xe2\x96\x93\xe2\x96\x88 "), std::string::npos);  // "▓█"
  EXPECT_NE(raw.frame(s).find("\xb2\xdb "), std::string::npos);
  // The glyph grows to three bytes in UTF-8 but still takes one column, so the cursor ends at
  // column 4.
  s.feed("\xb0");
  EXPECT_EQ(utf8.frame(s), "\x1b[1;3H\xe2\x96\x91\x1b[1;4H");  // "░"
}

TEST(TerminalRendererTest, InvalidateDrawsAllAgain) {
  VirtualScreen s;
  s.feed("x");
  TerminalRenderer r(false);
  const std::string first = r.frame(s);
  r.invalidate();
  EXPECT_EQ(r.frame(s), first);
}

}  // namespace
}  // namespace zobek::test
