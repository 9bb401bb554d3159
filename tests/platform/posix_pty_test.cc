// SPDX-License-Identifier: GPL-2.0-or-later
// The caller on standard input and output when they are a terminal (a
// pty, as a board or a sysop trying the door by hand connects it): the
// line is in raw mode, so DEL, the terminal's Backspace, and the bytes of
// a cursor key reach the kit as they were typed instead of being taken by
// the terminal's line editing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/real_lines.h"

namespace zobek {
namespace {

TEST(PtyCaller, DelAndCursorKeysArriveAsTyped) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave_name = ptsname(master);
  const std::string typed = "ab\x7f\x1b[A\r";
  const int child = test::start_child([&]() -> int {
    close(master);
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0 || dup2(slave, 0) < 0 || dup2(slave, 1) < 0) return 2;
    std::unique_ptr<Platform> platform = make_posix_platform();
    std::string error;
    std::unique_ptr<Transport> line = platform->open_caller(CallerSpec{}, &error);
    if (line == nullptr || !line->write("ready")) return 3;
    std::string got;
    while (got.size() < typed.size()) {
      if (line->read(&got, 10000) != LineStatus::kData) return 4;
    }
    return got == typed ? 0 : 1;
  });
  EXPECT_NE(test::read_until(master, "ready", 10000), "");
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  EXPECT_EQ(test::wait_child(child), 0);
  close(master);
}

}  // namespace
}  // namespace zobek
