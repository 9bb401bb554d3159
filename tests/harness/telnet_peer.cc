// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/telnet_peer.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zobek::test {

namespace {
constexpr uint8_t kIac = 255;
constexpr uint8_t kSb = 250;
constexpr uint8_t kWill = 251;
}  // namespace

class TelnetPeer::Driven : public Transport {
 public:
  Driven(TelnetPeer& peer, std::unique_ptr<Transport> line, int64_t write_stall_ms)
      : peer_(peer), line_(std::move(line)), write_stall_ms_(write_stall_ms) {}

  // The script's next step happens on the peer's side, then the real line
  // takes what it finds without waiting.
  LineStatus read(std::string* out, int64_t timeout_ms) override {
    std::string bytes;
    LineStatus step = peer_.script.read(&bytes, timeout_ms);
    // Sent before the real read below, which has a timeout of 0 and would otherwise find nothing.
    if (!bytes.empty() && !peer_.closed()) peer_.send(bytes);
    // Closed only after the step's bytes went out, so the door can still read them before the end
    // of the line.
    if (step == LineStatus::kHangup) peer_.close_peer();
    LineStatus status = line_->read(out, 0);
    peer_.drain();
    return status;
  }

  bool write(std::string_view bytes) override {
    bool ok = line_->write(bytes);
    // A failed write costs time only when the peer is connected but not reading; a closed line
    // fails at once.
    if (!ok && !peer_.script.reading() && !peer_.closed()) peer_.clock_.advance(write_stall_ms_);
    peer_.drain();
    return ok;
  }

 private:
  TelnetPeer& peer_;
  std::unique_ptr<Transport> line_;
  int64_t write_stall_ms_;
};

TelnetPeer::TelnetPeer(FakePlatform& platform) : script(platform.clock), clock_(platform.clock) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    ADD_FAILURE() << "socketpair failed";
    return;
  }
  door_fd_ = fds[0];
  peer_fd_ = fds[1];
  platform.telnet_peer = this;
}

TelnetPeer::~TelnetPeer() {
  close_peer();
  if (door_fd_ >= 0) ::close(door_fd_);
}

std::unique_ptr<Transport> TelnetPeer::drive(std::unique_ptr<Transport> line,
                                             int64_t write_stall_ms) {
  return std::make_unique<Driven>(*this, std::move(line), write_stall_ms);
}

void TelnetPeer::send(const std::string& bytes) {
  ASSERT_EQ(::send(peer_fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(bytes.size()));
}

void TelnetPeer::close_peer() {
  if (peer_fd_ < 0) return;
  // Takes the door's last output while the descriptor is still open; after the close it would be
  // lost.
  drain();
  ::close(peer_fd_);
  peer_fd_ = -1;
}

void TelnetPeer::drain() {
  // Leaving the bytes in the socket while the script does not read is what lets it fill up.
  if (peer_fd_ < 0 || !script.reading()) return;
  std::string data;
  char buf[4096];
  for (;;) {
    ssize_t n = ::recv(peer_fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      const uint8_t b = static_cast<uint8_t>(buf[i]);
      // The state outlives the call, so a command split between two drains is still recognised.
      switch (state_) {
        case State::kData:
          if (b == kIac)
            state_ = State::kIac;
          else
            data.push_back(buf[i]);
          break;
        case State::kIac:
          if (b == kIac) {
            data.push_back(buf[i]);
            state_ = State::kData;
          } else if (b >= kWill || b == kSb) {
            // Held back until its option byte comes: 255 251 waits here, and a following 1 adds
            // 255 251 1 to commands in one piece.
            pending_command_ = std::string{static_cast<char>(kIac), buf[i]};
            state_ = State::kOption;
          } else {
            commands += std::string{static_cast<char>(kIac), buf[i]};
            state_ = State::kData;
          }
          break;
        case State::kOption:
          commands += pending_command_ + buf[i];
          state_ = State::kData;
          break;
      }
    }
  }
  if (!data.empty()) script.write(data);
}

}  // namespace zobek::test
