// SPDX-License-Identifier: GPL-2.0-or-later
// The real telnet line on one end of a socket pair: what reaches the door,
// what goes on the wire, a burst, a peer that leaves and one that stops
// reading. Every read finds its bytes already there and no write may wait,
// so nothing waits.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace zobek {
namespace {

class SocketLineTest : public ::testing::Test {
 protected:
  SocketLineTest() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door_ = fds[0];
    peer_ = fds[1];
    std::string error;
    line_ = open_socket_caller(door_, 0, &error);
    EXPECT_NE(line_, nullptr) << error;
  }
  ~SocketLineTest() override {
    line_.reset();
    if (peer_ >= 0) close(peer_);
    close(door_);
  }

  void peer_sends(const std::string& bytes) {
    ASSERT_EQ(send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  std::string peer_receives() {
    std::string got;
    char buf[1024];
    ssize_t n;
    while ((n = recv(peer_, buf, sizeof buf, MSG_DONTWAIT)) > 0) got.append(buf, n);
    return got;
  }

  int door_ = -1;
  int peer_ = -1;
  std::unique_ptr<Transport> line_;
};

TEST_F(SocketLineTest, CommandsAreAnsweredAndTakenOut) {
  peer_sends(
      std::string("a\xff\xfd\x00\xff\xff"
                  "b\r\0",
                  9));
  std::string got;
  EXPECT_EQ(line_->read(&got, 0), LineStatus::kData);
  EXPECT_EQ(got, std::string("a\xff"
                             "b\r"));
  EXPECT_EQ(peer_receives(), std::string("\xff\xfb\x00", 3));  // WILL BINARY
}

TEST_F(SocketLineTest, OnlyCommandsGiveDataWithNothingInIt) {
  peer_sends("\xff\xfd\x01");  // DO ECHO: already so, no answer
  std::string got;
  EXPECT_EQ(line_->read(&got, 0), LineStatus::kData);
  EXPECT_EQ(got, "");
  EXPECT_EQ(line_->read(&got, 0), LineStatus::kTimeout);
  EXPECT_EQ(peer_receives(), "");
}

TEST_F(SocketLineTest, EveryByte255IsDoubledOnTheWire) {
  EXPECT_TRUE(
      line_->write(std::string("\xdb\xff"
                               "x\xff",
                               4)));
  EXPECT_EQ(peer_receives(), std::string("\xdb\xff\xff"
                                         "x\xff\xff",
                                         6));
}

TEST_F(SocketLineTest, APeerThatLeavesIsAHangupAndWritesFail) {
  close(peer_);
  peer_ = -1;
  std::string got;
  EXPECT_EQ(line_->read(&got, 0), LineStatus::kHangup);
  EXPECT_FALSE(line_->write("gone"));  // and no SIGPIPE
}

TEST_F(SocketLineTest, ABurstIsTakenInOneRead) {
  // As much as the socket holds, far more than one read of a key's size.
  const std::string chunk(4096, 'k');
  size_t queued = 0;
  while (send(peer_, chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
    queued += chunk.size();
  }
  ASSERT_GT(queued, 64u * 1024);
  std::string got;
  EXPECT_EQ(line_->read(&got, 0), LineStatus::kData);
  EXPECT_EQ(got.size(), queued);
}

TEST_F(SocketLineTest, AWriteThePeerDoesNotTakeFailsAtTheBound) {
  // The line's bound is 0: no waiting at all once the socket is full.
  EXPECT_FALSE(line_->write(std::string(1 << 20, 'x')));
  EXPECT_GT(peer_receives().size(), 0u);  // it took what fitted
}

TEST_F(SocketLineTest, TheSocketStaysOpenAfterTheLine) {
  line_.reset();
  peer_sends("still here");
  char buf[16];
  EXPECT_EQ(recv(door_, buf, sizeof buf, MSG_DONTWAIT), 10);
}

TEST(SocketCaller, RefusesWhatIsNoStreamSocket) {
  std::string error;
  EXPECT_EQ(open_socket_caller(-1, 0, &error), nullptr);
  EXPECT_EQ(open_socket_caller(987, 0, &error), nullptr);
  EXPECT_EQ(error, "socket 987 is not open in the door");
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  EXPECT_EQ(open_socket_caller(pipe_fds[0], 0, &error), nullptr);
  EXPECT_EQ(error, "handle " + std::to_string(pipe_fds[0]) + " is not a socket");
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  int dgram[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, dgram), 0);
  EXPECT_EQ(open_socket_caller(dgram[0], 0, &error), nullptr);
  close(dgram[0]);
  close(dgram[1]);
}

}  // namespace
}  // namespace zobek
