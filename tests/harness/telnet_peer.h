// SPDX-License-Identifier: GPL-2.0-or-later
// A telnet client on the far end of a real socket pair, for whole-door tests
// of the socket line. The door gets the other end's number (in DOOR32.SYS
// or the kit configuration) and talks to it through the real telnet line of
// the platform; the peer's side follows a ScriptedLine, so that, as with the
// scripted caller, its bytes arrive only when the door waits for input and
// the fake clock moves only then. Nothing ever waits for real: each step's
// bytes are in the socket before the door's read looks at it.
//
// What the door sends is split into its data (255 undoubled), shown on the
// script's screen, and the telnet commands among it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "tests/harness/fake_platform.h"

namespace zobek::test {

class TelnetPeer {
 public:
  // Opens the socket pair; the platform's "socket" caller for door_fd()
  // becomes this peer's counterpart.
  explicit TelnetPeer(FakePlatform& platform);
  ~TelnetPeer();
  TelnetPeer(const TelnetPeer&) = delete;
  TelnetPeer& operator=(const TelnetPeer&) = delete;

  int door_fd() const { return door_fd_; }

  // The raw bytes the peer sends, step by step (key, wait, hang_up: the
  // peer closes its end; stop_reading: the peer takes nothing more, so the
  // socket fills), and checks on the screen of the door's data.
  ScriptedLine script;

  // The door's telnet commands, raw ("\xff\xfb\x01" for WILL ECHO).
  std::string commands;
  // The door's data bytes as they came (after undoubling 255).
  const std::string& data() const { return script.sent; }
  bool closed() const { return peer_fd_ < 0; }

  // The real line, wrapped so that the script runs whenever the door reads.
  // The line must not wait for real (a write bound of 0): a write it gives
  // up on a full socket while the peer does not read has waited
  // write_stall_ms on the clock.
  std::unique_ptr<Transport> drive(std::unique_ptr<Transport> line, int64_t write_stall_ms);

 private:
  class Driven;
  void send(const std::string& bytes);
  void close_peer();
  // Takes what the door sent from the peer's end.
  void drain();

  FakeClock& clock_;
  int door_fd_ = -1;
  int peer_fd_ = -1;
  enum class State { kData, kIac, kOption } state_ = State::kData;
  std::string pending_command_;
};

}  // namespace zobek::test
