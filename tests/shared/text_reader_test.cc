// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/temp_dir.h"

namespace zobek {
namespace {

using test::TempDir;

// Every line of the file, then "<end>" or "<error>".
std::vector<std::string> lines_of(const TempDir& t, const std::string& name) {
  TextReader reader;
  // A file that does not open gets a mark of its own, so it cannot be taken for an empty one.
  if (!reader.open(t.dir(), name)) return {"<cannot open>"};
  std::vector<std::string> lines;
  std::string line;
  for (;;) {
    const TextReader::Result r = reader.read_line(&line);
    if (r == TextReader::Result::kEnd) {
      lines.push_back("<end>");
      break;
    }
    if (r == TextReader::Result::kError) {
      lines.push_back("<error>");
      break;
    }
    lines.push_back(line);
  }
  EXPECT_TRUE(reader.close());
  return lines;
}

using Lines = std::vector<std::string>;

// A last line without an ending still counts, but an ending at the very end does not start another
// line. So an empty file has no lines and "\r\n" has one, which is empty.
TEST(TextReader, LineEndings) {
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two", "<end>"}},
      {"one\ntwo\n", {"one", "two", "<end>"}},
      {"one\r\ntwo", {"one", "two", "<end>"}},
      {"one\r\n\r\n\nfour\r\n", {"one", "", "", "four", "<end>"}},
      {"a\rb\r\n", {"a\rb", "<end>"}},  // a lone CR is a character
      {"", {"<end>"}},
      {"\r\n", {"", "<end>"}},
  };
  for (const Case& c : cases) {
    TempDir t;
    t.write("ZOBEK.CNF", c.bytes);
    EXPECT_EQ(lines_of(t, "zobek.cnf"), c.lines) << c.bytes;
  }
}

// Of 300 characters the 45 b's are dropped up to the line's end, so NEXT is still a line of its
// own. A line of exactly 255 must lose nothing and must not swallow its successor, and the last
// long line ends with the file.
TEST(TextReader, LongLinesAreCutAt255AndTheRestSkipped) {
  const std::string long_line = std::string(255, 'a') + std::string(45, 'b');
  const std::string exact(255, 'c');
  TempDir t;
  t.write("PEOPLE.FIL",
          long_line + "\r\nNEXT\r\n" + exact + "\r\n" + std::string(254, 'd') + "\r\n" + long_line);
  EXPECT_EQ(lines_of(t, "PEOPLE.FIL"),
            (Lines{std::string(255, 'a'), "NEXT", exact, std::string(254, 'd'),
                   std::string(255, 'a'), "<end>"}));
}

TEST(TextReader, LinesAcrossReadChunks) {
  // Lines of three bytes: unless the reader's buffer is a multiple of three
  // bytes long, its edges fall before the letter, before the CR and between
  // CR and LF.
  std::string bytes;
  Lines expected;
  // 6000 lines of three bytes make 18000 bytes, and the letter changes from line to line, so a
  // lost or doubled line shows.
  for (int i = 0; i < 6000; ++i) {
    const std::string line(1, static_cast<char>('a' + i % 26));
    bytes += line + "\r\n";
    expected.push_back(line);
  }
  expected.push_back("<end>");
  TempDir t;
  t.write("CATEGORY.DAT", bytes);
  EXPECT_EQ(lines_of(t, "CATEGORY.DAT"), expected);
}

TEST(TextReader, MissingFileOrDirectoryDoesNotOpen) {
  TempDir t;
  TextReader reader;
  EXPECT_FALSE(reader.open(t.dir(), "ZOBEK.CNF"));
  std::string line;
  // Reading without an open file is an error and not the end, so a caller cannot mistake it for an
  // empty file.
  EXPECT_EQ(reader.read_line(&line), TextReader::Result::kError);
  // A folder under the name is refused at opening, just as a missing file is.
  EXPECT_FALSE(reader.open(DoorDir("/", &posix_file_system()), "tmp"));
}

}  // namespace
}  // namespace zobek
