// SPDX-License-Identifier: GPL-2.0-or-later
// The real platform's waits and the signals that end them: each case is a
// child process that blocks in one wait (a sleep of the clock, a read of a
// socket line, a write its peer does not take) until the parent signals it.
// Under EndSignals::kEndWaits the wait returns at once, and so does every
// later one; under kEndProgram SIGTERM still ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "tests/harness/child_processes.h"

namespace zobek {
namespace {

using test::kChildHung;
using test::start_child;
using test::wait_child_for;
using test::wait_until_blocked;

constexpr int64_t kHourMs = 60 * 60 * 1000;
constexpr int64_t kLimitMs = 60 * 1000;

enum class Wait { kSleep, kRead, kWrite };

// In the child: blocks in the wait, then waits once more; 0 when both
// ended as a signal makes them end.
int wait_twice(Wait wait) {
  const std::unique_ptr<Platform> platform = make_posix_platform(EndSignals::kEndWaits);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 100;
  std::string error;
  const std::unique_ptr<Transport> line = open_socket_caller(fds[0], kHourMs, &error);
  const std::string screen(1 << 20, 'x');  // more than the socket holds
  for (int round = 0; round < 2; ++round) {
    std::string got;
    switch (wait) {
      case Wait::kSleep:
        platform->clock().sleep_ms(kHourMs);
        break;
      case Wait::kRead:
        if (line->read(&got, kHourMs) != LineStatus::kHangup) return 1;
        break;
      case Wait::kWrite:
        if (line->write(screen)) return 1;
        break;
    }
  }
  return 0;
}

TEST(EndSignalsTest, EveryWaitEndsAtOnceAndStaysEnded) {
  const struct Case {
    const char* what;
    Wait wait;
    int sig;
  } cases[] = {
      {"sleep, SIGHUP", Wait::kSleep, SIGHUP}, {"sleep, SIGTERM", Wait::kSleep, SIGTERM},
      {"read, SIGHUP", Wait::kRead, SIGHUP},   {"read, SIGTERM", Wait::kRead, SIGTERM},
      {"write, SIGHUP", Wait::kWrite, SIGHUP}, {"write, SIGTERM", Wait::kWrite, SIGTERM},
  };
  for (const Case& c : cases) {
    const int child = start_child([&] { return wait_twice(c.wait); });
    ASSERT_TRUE(wait_until_blocked(child)) << c.what;
    ::kill(child, c.sig);
    EXPECT_EQ(wait_child_for(child, kLimitMs), 0) << c.what;
  }
}

TEST(EndSignalsTest, TheUtilityStillEndsOnSigterm) {
  const int child = start_child([] {
    make_posix_platform()->clock().sleep_ms(kHourMs);
    return 0;
  });
  ASSERT_TRUE(wait_until_blocked(child));
  ::kill(child, SIGTERM);
  EXPECT_EQ(wait_child_for(child, kLimitMs), 128 + SIGTERM);
}

// Standard output as the board's pipe, which nobody empties: the write gives
// up at its bound instead of blocking, and the pipe is left blocking as it
// was found once the line is closed.
TEST(StdioLineTest, AWriteTheCallerDoesNotTakeEndsAtTheBound) {
  const int child = start_child([] {
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[1], STDOUT_FILENO) < 0) return 100;
    const std::unique_ptr<Platform> platform = make_posix_platform(EndSignals::kEndWaits);
    CallerSpec caller;
    caller.write_stall_ms = 0;
    std::string error;
    std::unique_ptr<Transport> line = platform->open_caller(caller, &error);
    if (line == nullptr) return 101;
    if (line->write(std::string(1 << 20, 'x'))) return 1;
    line.reset();
    return (fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) ? 2 : 0;
  });
  const int result = wait_child_for(child, kLimitMs);
  EXPECT_EQ(result, 0) << (result == kChildHung ? "the write blocked" : "");
}

}  // namespace
}  // namespace zobek
