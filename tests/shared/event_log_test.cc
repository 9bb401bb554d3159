// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's log: the form of a line (time with its offset, program,
// caller, the event made safe and cut), and the file behind it: whole
// lines from many processes at once, a rotated file started afresh, and a
// log that cannot be written, which says so once and stops nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/file_event_log.h"
#include "shared/log_line.h"
#include "shared/sysop_text.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(LogLineTest, TimeCarriesItsOffsetFromUtc) {
  const struct {
    WallTime time;
    const char* text;
  } cases[] = {
      {{{2026, 12, 22}, 21, 4, 5, 60}, "2026-12-22T21:04:05+01:00"},
      {{{2026, 7, 1}, 0, 0, 0, 0}, "2026-07-01T00:00:00+00:00"},
      {{{2026, 3, 9}, 9, 30, 59, -570}, "2026-03-09T09:30:59-09:30"},
      {{{999, 1, 2}, 23, 59, 59, 345}, "0999-01-02T23:59:59+05:45"},
  };
  for (const auto& c : cases) EXPECT_EQ(iso_8601(c.time), c.text);
}

TEST(LogLineTest, CallerAndEventStayOnOneLineWithoutControlBytes) {
  const WallTime at{{2026, 12, 22}, 21, 4, 5, 60};
  EXPECT_EQ(log_line(at, "zobek/3", "JOHN DOE", "session start"),
            "2026-12-22T21:04:05+01:00 zobek/3 [JOHN DOE] session start\n");
  EXPECT_EQ(log_line(at, "zobekutl", "", "run started"),
            "2026-12-22T21:04:05+01:00 zobekutl run started\n");
  // A name that would end the line and forge the next, clear the sysop's
  // screen and ring his bell; DEL and CP437 letters (0x82 is e-acute).
  EXPECT_EQ(log_line(at, "zobek/3", "EVE\r\n2026-12-22T21:04:06+01:00 zobek/1 [SYSOP]\x1b[2J\a",
                     "ad placed: \"Caf\x82\x7f\x1b]0;owned\x07\""),
            "2026-12-22T21:04:05+01:00 zobek/3 [EVE2026-12-22T21:04:06+01:00 zobek/1 "
            "[SYSOP][2J] ad placed: \"Caf\xc3\xa9]0;owned\"\n");
  EXPECT_EQ(sysop_text("\xb0\xdb\x9b"), "\xe2\x96\x91\xe2\x96\x88\xc2\xa2");
}

TEST(LogLineTest, ALongEventIsCutAtFourHundredBytesOnACharacterBoundary) {
  const WallTime at{{2026, 12, 22}, 21, 4, 5, 60};
  const size_t prefix = std::string("2026-12-22T21:04:05+01:00 zobekutl ").size();
  const std::string fits = log_line(at, "zobekutl", "", std::string(400 - prefix - 1, 'x'));
  EXPECT_EQ(fits.size(), 400u);
  EXPECT_EQ(fits.substr(fits.size() - 3), "xx\n");

  for (size_t shift = 0; shift < 3; ++shift) {
    // CP437 0x82 is two bytes of UTF-8: one of the shifts puts a character
    // across the cut.
    const std::string text = std::string(shift, 'x') + std::string(300, '\x82');
    const std::string line = log_line(at, "zobekutl", "", text);
    EXPECT_LE(line.size(), 400u) << shift;
    EXPECT_GE(line.size(), 399u) << shift;
    EXPECT_EQ(line.substr(line.size() - 4), "...\n") << shift;
    const std::string kept = line.substr(prefix + shift, line.size() - 4 - prefix - shift);
    ASSERT_EQ(kept.size() % 2, 0u) << shift;
    for (size_t i = 0; i < kept.size(); i += 2) ASSERT_EQ(kept.substr(i, 2), "\xc3\xa9") << shift;
  }
}

class FileEventLogTest : public ::testing::Test {
 protected:
  FileEventLogTest() { platform.clock.start = WallTime{{2026, 12, 22}, 21, 4, 5, 60}; }

  FileEventLog log_at(const std::string& path) {
    return FileEventLog(platform, posix_file_system(), path, "zobek/2");
  }

  TempDir dir;
  FakePlatform platform;
};

TEST_F(FileEventLogTest, EachEventIsOneLineAppendedAndARenamedLogStartsAfresh) {
  dir.write("ZOBEK.LOG", "an older line\n");
  FileEventLog log = log_at(dir.file("ZOBEK.LOG"));
  log.event("session start");
  log.set_caller("JOHN DOE");
  platform.clock.advance(61000);
  log.event("session end: quit");
  EXPECT_EQ(dir.read("ZOBEK.LOG"),
            "an older line\n"
            "2026-12-22T21:04:05+01:00 zobek/2 session start\n"
            "2026-12-22T21:05:06+01:00 zobek/2 [JOHN DOE] session end: quit\n");

  // What logrotate does in its default mode: the file is renamed away.
  ASSERT_TRUE(posix_file_system().rename(dir.file("ZOBEK.LOG"), dir.file("ZOBEK.LOG.1")));
  log.event("ad placed");
  EXPECT_EQ(dir.read("ZOBEK.LOG"), "2026-12-22T21:05:06+01:00 zobek/2 [JOHN DOE] ad placed\n");
  EXPECT_EQ(lines_of(dir.read("ZOBEK.LOG.1")).size(), 3u);
  EXPECT_TRUE(platform.diagnostics.empty());
  EXPECT_FALSE(log.failed());
}

TEST_F(FileEventLogTest, AGatheringLogWritesWholeLinesWhenFullWhenFlushedAndAtItsEnd) {
  {
    FileEventLog log = log_at(dir.file("ZOBEK.LOG"));
    log.set_buffer_bytes(120);  // room for two lines of 50 bytes, not three
    log.event("line one");
    log.event("line two");
    EXPECT_EQ(dir.read("ZOBEK.LOG"), "") << "gathered, not yet written";
    log.event("line three");
    EXPECT_EQ(lines_of(dir.read("ZOBEK.LOG")).size(), 2u) << "full: the two lines before";
    log.flush();
    EXPECT_EQ(lines_of(dir.read("ZOBEK.LOG")).size(), 3u);
    log.event("line four");
    // Rotated while a line waits: the line goes to the new file.
    ASSERT_TRUE(posix_file_system().rename(dir.file("ZOBEK.LOG"), dir.file("ZOBEK.LOG.1")));
  }
  EXPECT_EQ(dir.read("ZOBEK.LOG"), "2026-12-22T21:04:05+01:00 zobek/2 line four\n");
  EXPECT_EQ(dir.read("ZOBEK.LOG.1"), "2026-12-22T21:04:05+01:00 zobek/2 line one\n"
                                     "2026-12-22T21:04:05+01:00 zobek/2 line two\n"
                                     "2026-12-22T21:04:05+01:00 zobek/2 line three\n");
  EXPECT_TRUE(platform.diagnostics.empty());
}

TEST_F(FileEventLogTest, AGatheredLineIsTheLineWrittenAtOnce) {
  // Built into the buffer behind another line: a caller of CP437 letters
  // and an event cut in the middle of them come out as a line alone does.
  const std::string caller = "J\x9aRGEN";
  const std::string long_event = "ad " + std::string(300, '\x82');
  {
    FileEventLog log = log_at(dir.file("ZOBEK.LOG"));
    log.set_buffer_bytes(kUtilityLogBuffer);
    log.set_caller(caller);
    for (const char* e : {"ab", "abc", "a"}) {
      log.event(e);
      log.event(long_event);
    }
  }
  const WallTime time = {{2026, 12, 22}, 21, 4, 5, 60};
  std::string expected;
  for (const char* e : {"ab", "abc", "a"}) {
    expected += log_line(time, "zobek/2", caller, e) + log_line(time, "zobek/2", caller, long_event);
  }
  EXPECT_EQ(dir.read("ZOBEK.LOG"), expected);
  for (const std::string& line : lines_of(expected)) EXPECT_LT(line.size(), kMaxLogLineBytes);
}

TEST_F(FileEventLogTest, ALogThatCannotBeWrittenSaysSoOnceAndStopsNothing) {
  dir.write("READONLY.LOG", "kept\n");
  dir.make_read_only("READONLY.LOG");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir.file("no-such-folder/ZOBEK.LOG"), "No such file or directory"},
      {dir.file("READONLY.LOG"), "the file is read-only"},
      {dir.path(), "not a regular file"},
  };
  for (const auto& c : cases) {
    platform.diagnostics.clear();
    FileEventLog log = log_at(c.path);
    log.event("session start");
    log.event("session end: quit");
    EXPECT_TRUE(log.failed()) << c.path;
    EXPECT_EQ(platform.diagnostics,
              std::vector<std::string>{"zobek/2: the log " + c.path + " cannot be written (" +
                                       c.reason + "); the work goes on without it"});
  }
  EXPECT_EQ(dir.read("READONLY.LOG"), "kept\n");
  EXPECT_FALSE(dir.exists("no-such-folder"));
}

TEST_F(FileEventLogTest, EightProcessesAppendingAtOnceNeverMixTheirLines) {
  constexpr int kProcesses = 8;
  constexpr int kLines = 300;
  const std::string path = dir.file("ZOBEK.LOG");
  Gate gate;
  std::vector<int> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(start_child([&, p] {
      FakePlatform child_platform;
      FileEventLog log(child_platform, posix_file_system(), path, "zobek/" + std::to_string(p));
      gate.arrive_and_wait();
      // Long lines, near the cut, so that a torn write would show.
      const std::string body(330, static_cast<char>('a' + p));
      for (int i = 0; i < kLines; ++i) log.event(std::to_string(i) + " " + body);
      return child_platform.diagnostics.empty() ? 0 : 1;
    }));
  }
  ASSERT_TRUE(gate.wait_for(kProcesses));
  gate.open();
  for (int id : children) EXPECT_EQ(wait_child(id), 0);

  const std::vector<std::string> lines = lines_of(dir.read("ZOBEK.LOG"));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kProcesses * kLines));
  std::vector<int> next(kProcesses, 0);
  for (const std::string& line : lines) {
    // "2026-12-21T10:00:00+00:00 zobek/P N aaaa..."
    ASSERT_GT(line.size(), 33u) << line;
    const int p = line[32] - '0';
    ASSERT_TRUE(p >= 0 && p < kProcesses) << line;
    const std::string expected = "2026-12-21T10:00:00+00:00 zobek/" + std::to_string(p) + " " +
                                 std::to_string(next[p]) + " " +
                                 std::string(330, static_cast<char>('a' + p));
    ASSERT_EQ(line, expected);
    ++next[p];  // each process's lines in its own order
  }
}

}  // namespace
}  // namespace zobek::test
