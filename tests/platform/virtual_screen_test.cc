// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/virtual_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/screen_assert.h"

namespace zobek::test {
namespace {

VirtualScreen played(std::string_view bytes) {
  VirtualScreen s;
  s.feed(bytes);
  return s;
}

// Every cell, its colour and the cursor, as text: two screens are the same
// when these are.
std::string everything(const VirtualScreen& s) {
  std::string out = s.dump();
  for (int y = 1; y <= VirtualScreen::kHeight; ++y) {
    for (int x = 1; x <= VirtualScreen::kWidth; ++x) out += s.colour_code(x, y);
  }
  return out;
}

// A screen with "R01" .. "R25" at the start of its rows.
std::string numbered_rows() {
  std::string out;
  for (int y = 1; y <= 25; ++y) {
    // Single-digit numbers are padded so that all labels are three characters long, which the
    // erase tests rely on when they cut a label in the middle.
    out += "\x1b[" + std::to_string(y) + ";1HR" + (y < 10 ? "0" : "") + std::to_string(y);
  }
  return out;
}

// The ANSI form of an "@X" code, written out from the colour table as the
// caller's terminal receives it.
std::string ansi_of_code(int b, int f) {
  // Indexed by the code's hex digit, whose colour order is not the ANSI one: digit 1 is 34 and
  // digit 4 is 31. Foreground 7 and background 0 are empty because the leading 0 already sets
  // them. Digits from 8 up add 1 (bright) in the foreground and 5 (blink) in the background. For
  // example, b = 1 and f = 14 give "0;1;33;44", which is "@X1E".
  static const char* const kFore[16] = {";30",   ";34",   ";32",   ";36",   ";31",   ";35",
                                        ";33",   "",      ";1;30", ";1;34", ";1;32", ";1;36",
                                        ";1;31", ";1;35", ";1;33", ";1"};
  static const char* const kBack[16] = {"",      ";44",   ";42",   ";46",   ";41",   ";45",
                                        ";43",   ";47",   ";5",    ";5;44", ";5;42", ";5;46",
                                        ";5;41", ";5;45", ";5;43", ";5;47"};
  return std::string("\x1b[0") + kFore[f] + kBack[b] + "m";
}

TEST(VirtualScreenTest, EveryColourCodeInItsAnsiFormGivesThatCode) {
  const char* const kHex = "0123456789ABCDEF";
  for (int b = 0; b < 16; ++b) {
    for (int f = 0; f < 16; ++f) {
      const std::string code = std::string("@X") + kHex[b] + kHex[f];
      // Start from other colours so a code that sets nothing is caught.
      VirtualScreen s = played("\x1b[1;5;35;43mQ\r" + ansi_of_code(b, f) + "X");
      // The carriage return put the cursor back on the Q, so X replaces it in column 1. Dropping
      // the escape byte keeps the failure message readable.
      EXPECT_SCREEN(s, 1, 1, "X", code) << ansi_of_code(b, f).substr(1);
    }
  }
}

TEST(VirtualScreenTest, SgrSequences) {
  // Blink adds 8 to the background digit and bright adds 8 to the foreground digit. Reverse swaps
  // only the base colours: bright red on blue is "@X1C", and reversed it becomes background 4 and
  // foreground 1 + 8, so "@X49".
  struct Case {
    const char* bytes;
    const char* code;
  } cases[] = {
      {"\x1b[0;1;33m", "@X0E"},
      {"\x1b[0;32;5m", "@X82"},
      {"\x1b[0;1m", "@X0F"},
      {"\x1b[0;30;47m", "@X70"},
      {"", "@X07"},
      {"\x1b[1;31m\x1b[m", "@X07"},              // empty SGR is 0
      {"\x1b[32m\x1b[1m", "@X0A"},               // attributes add up
      {"\x1b[1;5;31;44m\x1b[22m", "@X94"},       // bright off
      {"\x1b[1;5;31;44m\x1b[25m", "@X1C"},       // blink off
      {"\x1b[33;44m\x1b[39;49m", "@X07"},        // default colours
      {"\x1b[0;31;44m\x1b[7m", "@X41"},          // reverse swaps
      {"\x1b[0;1;31;44m\x1b[7m", "@X49"},        // bright stays on the foreground
      {"\x1b[0;31;44m\x1b[7m\x1b[27m", "@X14"},  // reverse off
      {"\x1b[7m\x1b[0m", "@X07"},                // 0 ends reverse too
      {"\x1b[1;3;4;8;9m", "@X0F"},               // unknown numbers change nothing
  };
  for (const Case& c : cases) {
    VirtualScreen s = played(std::string(c.bytes) + "X");
    EXPECT_EQ(s.colour_code(1, 1), c.code) << "after " << std::string(c.bytes).substr(1);
  }
}

TEST(VirtualScreenTest, CursorMovesAndControls) {
  // Expected positions are column then row, so "5;10H" gives 10, 5. A missing or zero number
  // counts as 1, and moves stop at the edges instead of wrapping. Tab stops are at columns 9, 17
  // and so on, with column 80 as the limit. Printing in column 80 wraps at once: "abc" from column
  // 78 fills 78 to 80 and leaves the cursor at column 1 of the next row. A line feed keeps the
  // column.
  struct Case {
    const char* bytes;
    int x, y;
  } cases[] = {
      {"", 1, 1},
      {"\x1b[5;10H", 10, 5},
      {"\x1b[5;10f", 10, 5},
      {"\x1b[5;10H\x1b[H", 1, 1},
      {"\x1b[;7H", 7, 1},
      {"\x1b[7H", 1, 7},
      {"\x1b[0;0H", 1, 1},
      {"\x1b[99;199H", 80, 25},
      {"\x1b[10;10H\x1b[3A", 10, 7},
      {"\x1b[10;10H\x1b[A", 10, 9},
      {"\x1b[10;10H\x1b[99A", 10, 1},
      {"\x1b[10;10H\x1b[2B", 10, 12},
      {"\x1b[10;10H\x1b[99B", 10, 25},
      {"\x1b[10;10H\x1b[C", 11, 10},
      {"\x1b[10;10H\x1b[0C", 11, 10},
      {"\x1b[10;10H\x1b[99C", 80, 10},
      {"\x1b[10;10H\x1b[4D", 6, 10},
      {"\x1b[10;10H\x1b[99D", 1, 10},
      {"\x1b[10;10H\r", 1, 10},
      {"\x1b[10;10H\n", 10, 11},
      {"abc\b", 3, 1},
      {"\b", 1, 1},
      {"\t", 9, 1},
      {"abcdefgh\t", 17, 1},
      {"\x1b[1;79H\t", 80, 1},
      {"\x1b[1;80H\t", 80, 1},
      {"\x1b[3;4H\x1b[s\x1b[20;30H\x1b[u", 4, 3},
      {"\x1b[20;30H\x1b[u", 1, 1},  // nothing saved: home
      {"\x1b[1;80HX", 1, 2},
      {"\x1b[5;78Habc", 1, 6},
      {"\x1b[10;10H\x1b[2J", 1, 1},
      {"\x1b[10;10H\x1b[J\x1b[1J\x1b[K", 10, 10},
      {"a\x07\x0c", 2, 1},
      {"\x1b[?25l\x1b[6n\x1b[=3h\x1b[12;4r\x1b(B\x1b"
       "7",
       1, 1},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    VirtualScreen s = played(bytes);
    EXPECT_EQ(s.where_x(), c.x) << "after " << testing::PrintToString(bytes);
    EXPECT_EQ(s.where_y(), c.y) << "after " << testing::PrintToString(bytes);
  }
}

TEST(VirtualScreenTest, ControlCodesShowNothing) {
  std::string bytes = "a";
  for (int c = 0; c < 32; ++c) {
    // Skipped here are the codes that move the cursor and the escape that would start a sequence.
    // NUL is included, which works because the codes are appended as single chars to a string that
    // carries its own length.
    if (c != '\r' && c != '\n' && c != '\b' && c != '\t' && c != 0x1b) bytes += char(c);
  }
  bytes += "b";
  VirtualScreen s = played(bytes);
  EXPECT_EQ(s.row(1), "ab");
  EXPECT_EQ(s.where_x(), 3);
  EXPECT_EQ(s.row(2), "");
}

TEST(VirtualScreenTest, HighBytesAndDelAreGlyphs) {
  VirtualScreen s = played("\xb2\xdb\x7f\xff\x80");
  EXPECT_EQ(s.text(1, 1, 5), "\xb2\xdb\x7f\xff\x80");
  EXPECT_EQ(s.where_x(), 6);
}

TEST(VirtualScreenTest, SequencesSwallowedWithoutTrace) {
  // A letter follows each sequence directly, so ending a sequence one byte too early or too late
  // would add or lose a character in the row. The literal is split before the 7 because the hex
  // escape would otherwise take it as another digit.
  VirtualScreen s = played(
      "a\x1b[?25lb\x1b[6nc\x1b[2;3;4zd\x1b(Be\x1b[1;2 qf\x1b"
      "7g");
  EXPECT_EQ(s.row(1), "abcdefg");
  EXPECT_EQ(s.row(2), "");
}

TEST(VirtualScreenTest, EraseInLine) {
  // Filling all 80 columns wraps the cursor to row 11, so the streams below move it back before
  // erasing. The cursor's own cell is erased in both directions: from column 5, K leaves 4
  // characters and 1K leaves 75.
  const std::string full = "\x1b[10;1H" + std::string(80, '#');
  VirtualScreen to_end = played(full + "\x1b[10;5H\x1b[K");
  EXPECT_EQ(to_end.row(10), "####");
  EXPECT_EQ(to_end.where_x(), 5);
  VirtualScreen from_start = played(full + "\x1b[10;5H\x1b[1K");
  EXPECT_EQ(from_start.row(10), "     " + std::string(75, '#'));
  VirtualScreen whole = played(full + "\x1b[10;5H\x1b[2K");
  EXPECT_EQ(whole.row(10), "");
  EXPECT_EQ(whole.row(11), "") << "the wrap row is untouched";
}

TEST(VirtualScreenTest, EraseInDisplay) {
  // The cursor stands on the "1" of "R10". Erasing forward leaves "R"; erasing backward blanks
  // "R1" and leaves "  0", since row keeps leading blanks and drops trailing ones.
  const std::string setup = numbered_rows() + "\x1b[10;2H";
  VirtualScreen below = played(setup + "\x1b[J");
  EXPECT_EQ(below.row(9), "R09");
  EXPECT_EQ(below.row(10), "R");
  EXPECT_EQ(below.row(11), "");
  EXPECT_EQ(below.where_x(), 2);
  VirtualScreen above = played(setup + "\x1b[1J");
  EXPECT_EQ(above.row(9), "");
  EXPECT_EQ(above.row(10), "  0");
  EXPECT_EQ(above.row(11), "R11");
  VirtualScreen all = played(setup + "\x1b[2J");
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(all.row(y), "") << y;
  EXPECT_EQ(all.where_x(), 1);
  EXPECT_EQ(all.where_y(), 1);
}

TEST(VirtualScreenTest, ErasingUsesCurrentColours) {
  VirtualScreen cleared = played("\x1b[1;33;44m\x1b[2J");
  EXPECT_EQ(cleared.colour_code(40, 12), "@X1E");
  EXPECT_EQ(cleared.cell(40, 12).ch, ' ');
  // Only cells from the cursor onward take the red background, so column 9 keeps the default
  // colours.
  VirtualScreen line = played("\x1b[5;10H\x1b[41m\x1b[K");
  EXPECT_EQ(line.colour_code(9, 5), "@X07");
  EXPECT_EQ(line.colour_code(10, 5), "@X47");
  EXPECT_EQ(line.colour_code(80, 5), "@X47");
}

TEST(VirtualScreenTest, LineFeedAtTheBottomScrolls) {
  // The labels leave the cursor in column 4, and a line feed does not change the column, so it is
  // moved to column 1 first.
  VirtualScreen s = played(numbered_rows() + "\x1b[25;1H\x1b[44m\n");
  EXPECT_EQ(s.row(1), "R02");
  EXPECT_EQ(s.row(24), "R25");
  EXPECT_EQ(s.row(25), "");
  EXPECT_EQ(s.colour_code(1, 25), "@X17") << "the new row is blank in the current colours";
  EXPECT_EQ(s.where_x(), 1);
  EXPECT_EQ(s.where_y(), 25);
}

TEST(VirtualScreenTest, PrintingInTheBottomRightCellScrolls) {
  // The wrap after column 80 scrolls immediately, so Z is found on row 24, next to the label
  // "R25".
  VirtualScreen s = played(numbered_rows() + "\x1b[25;80HZ");
  EXPECT_EQ(s.row(1), "R02");
  EXPECT_EQ(s.text(80, 24, 1), "Z");
  EXPECT_EQ(s.row(25), "");
  EXPECT_EQ(s.where_x(), 1);
  EXPECT_EQ(s.where_y(), 25);
}

TEST(VirtualScreenTest, CsiSplitAcrossFeeds) {
  VirtualScreen s;
  s.feed("\x1b");
  // This cut falls inside a number: the 1 kept from here and the 2 of the next feed must join into
  // row 12, not be read as two values.
  s.feed("[1");
  s.feed("2;3");
  s.feed("4H\x1b[1;");
  s.feed("33mY");
  EXPECT_EQ(s.where_x(), 35);
  EXPECT_EQ(s.where_y(), 12);
  EXPECT_SCREEN(s, 34, 12, "Y", "@X0E");
}

TEST(VirtualScreenTest, AnySplitOfAStreamGivesTheSameScreen) {
  const std::string stream =
      "ab\x1b[0;1;33mc\x1b[5;10Hd\x1b[?25le\x1b[s\x1b[20;70H\x1b[44mfghijklmnopq\x1b[u\x1b[2Dr"
      "\x1b[Ks\tt\x1b(Bu";
  const std::string whole = everything(played(stream));
  // Both ends are included, so an empty feed before or after the stream must change nothing
  // either. The stream also covers a wrap: the 12 letters from f to q start at column 70, so p
  // lands in column 80 and q on the next row.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    VirtualScreen s;
    s.feed(stream.substr(0, cut));
    s.feed(stream.substr(cut));
    ASSERT_EQ(everything(s), whole) << "cut at " << cut;
  }
}

// The utility's splash: a background runs to column 80, two blanks after the
// wrap reach columns 1 and 2 of the next row, pieces are joined with s / u and
// box insides are skipped with cursor-forward.
TEST(VirtualScreenTest, SplashStyleStream) {
  VirtualScreen s;
  s.feed("\x1b[32m\x1b[2J\x1b[3;3H\x1b[0;32;40m");
  // The 76 glyphs fill columns 3 to 78. The four blanks take 79 and 80 and then columns 1 and 2 of
  // row 4, so the saved position is column 3 of row 4.
  s.feed(std::string(76, '\xb2') + "    \x1b[s");
  // The two glyphs go to columns 3 and 4 and the block to 5. Cursor-forward by 10 moves from 6 to
  // 16 without touching the cells between, which stay as the first clear left them.
  s.feed("\x1b[u\xb2\xb2\x1b[1;36m\xdb\x1b[10C\xdb\x1b[0;32;40m\xb2\x1b[s");
  EXPECT_SCREEN(s, 3, 3, std::string(76, '\xb2'), "@X02");
  EXPECT_SCREEN(s, 79, 3, "  ");
  EXPECT_SCREEN(s, 1, 4, "  \xb2\xb2\xdb");
  EXPECT_SCREEN(s, 5, 4, "\xdb", "@X0B");
  EXPECT_SCREEN(s, 6, 4, std::string(10, ' '));  // skipped
  EXPECT_SCREEN(s, 16, 4, "\xdb", "@X0B");
  EXPECT_SCREEN(s, 17, 4, "\xb2", "@X02");
  EXPECT_EQ(s.colour_code(79, 3), "@X02");
  EXPECT_EQ(s.colour_code(1, 4), "@X02");
  EXPECT_EQ(s.where_x(), 18);
  EXPECT_EQ(s.where_y(), 4);
}

TEST(VirtualScreenTest, LocalOperations) {
  VirtualScreen s = played("hello\x1b[44m");
  s.move_to(0, 99);
  EXPECT_EQ(s.where_x(), 1);
  EXPECT_EQ(s.where_y(), 25);
  s.move_to(81, 0);
  EXPECT_EQ(s.where_x(), 80);
  EXPECT_EQ(s.where_y(), 1);
  // Like the erase sequence, clear fills with the current colours, here the blue background set
  // above, and sends the cursor home.
  s.clear();
  EXPECT_EQ(s.row(1), "");
  EXPECT_EQ(s.colour_code(80, 25), "@X17");
  EXPECT_EQ(s.where_x(), 1);
  EXPECT_EQ(s.where_y(), 1);
}

TEST(VirtualScreenTest, OutsideTheScreenIsBlank) {
  // With the whole screen red, a read that was clamped to the nearest edge cell would show "@X47"
  // instead of the default "@X07".
  VirtualScreen s = played("\x1b[41m\x1b[2J");
  EXPECT_EQ(s.cell(0, 1).ch, ' ');
  EXPECT_EQ(s.colour_code(81, 1), "@X07");
  EXPECT_EQ(s.colour_code(1, 26), "@X07");
  EXPECT_EQ(s.text(79, 1, 4), "    ");
}

TEST(VirtualScreenTest, VersionRisesOnlyOnChange) {
  VirtualScreen s;
  uint64_t v = s.version();
  // The cursor is already at home and a colour change alone alters no cell, so none of this counts
  // as a change. A cursor move by itself does, as the last check shows.
  s.feed("\x1b[?25l\x07\x1b[1;33m\x1b[H");
  EXPECT_EQ(s.version(), v) << "nothing on the screen changed";
  s.feed("a");
  EXPECT_GT(s.version(), v);
  v = s.version();
  s.feed("\x1b[5;5H");
  EXPECT_GT(s.version(), v);
}

TEST(VirtualScreenTest, DumpNumbersRowsAndShowsGlyphs) {
  // The blanks after "ok" are dropped from the dump, row numbers are padded to two places, and the
  // cursor is reported column first.
  VirtualScreen s = played("\x1b[2;1H\xdb\xdb ok   \x1b[12;40H");
  const std::string dump = s.dump();
  EXPECT_NE(dump.find(" 1|\n 2|\xe2\x96\x88\xe2\x96\x88 ok\n 3|\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("25|\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("cursor at 40,12"), std::string::npos) << dump;
}

TEST(ScreenShowsTest, ReportsTextAndColourMismatches) {
  // The text "555-" takes columns 43 to 46 in "@X02", and "1234" starts at column 47 in bright
  // green, "@X0A". The colour mismatch below is therefore reported at 47,11.
  VirtualScreen s = played("\x1b[11;43H\x1b[0;32m555-\x1b[1m1234");
  EXPECT_TRUE(ScreenShows(s, 43, 11, "555-"));
  EXPECT_TRUE(ScreenShows(s, 43, 11, "555-", "@X02"));
  EXPECT_TRUE(ScreenShows(s, 40, 11, "   555-", "@X02")) << "blanks are not checked";

  // ScreenShows is called directly so that a failing result can be examined without failing the
  // test. Its message quotes as many cells as were expected, so five characters give "555-1".
  auto text = ScreenShows(s, 43, 11, "555-9");
  EXPECT_FALSE(text);
  EXPECT_NE(std::string(text.message()).find("\"555-1\""), std::string::npos) << text.message();
  EXPECT_NE(std::string(text.message()).find("11|"), std::string::npos) << "with the dump";

  auto colour = ScreenShows(s, 43, 11, "555-1234", "@X02");
  EXPECT_FALSE(colour);
  EXPECT_NE(std::string(colour.message()).find("47,11 is in @X0A"), std::string::npos)
      << colour.message();

  EXPECT_FALSE(ScreenShows(s, 78, 1, "abcd")) << "past column 80";
}

}  // namespace
}  // namespace zobek::test
