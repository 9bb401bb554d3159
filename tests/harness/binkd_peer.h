// SPDX-License-Identifier: GPL-2.0-or-later
// A real binkd mailer for the tests of the network exchange: one board's
// folders (outbound, inbound, the non-secure inbound and binkd's temp
// inbound), its configuration with a password-protected link to each
// other board, a server on a free loopback port, and polls that run a
// whole session with another board and end. Every wait on binkd is bounded
// (it is a real peer: a session takes real time), and the server is
// stopped when the object goes.
#pragma once

#include <string>
#include <vector>

namespace zobek::test {

// The path of the binkd program, or "" when it is not installed.
std::string binkd_program();

// A loopback TCP port that nothing listens on now.
int free_loopback_port();

class BinkdBoard {
 public:
  // Lays out the folders under root for the board of that address.
  BinkdBoard(std::string root, std::string address);
  ~BinkdBoard();
  BinkdBoard(const BinkdBoard&) = delete;
  BinkdBoard& operator=(const BinkdBoard&) = delete;

  const std::string& address() const { return address_; }
  std::string outbound() const { return root_ + "/outbound"; }
  std::string inbound() const { return root_ + "/inbound"; }
  int port() const { return port_; }

  // A password-protected session link to the other board.
  void link(const BinkdBoard& other, const std::string& password);

  // Writes the configuration and starts the server; true once it takes
  // connections (within ten seconds).
  bool serve();
  // One session with the other board (which must serve): sends what this
  // board's outbound holds for it and receives what it has for this one.
  // True when binkd ended by itself with status 0 within a minute.
  bool poll(const BinkdBoard& other);
  // What binkd wrote to its log, for failure messages.
  std::string log() const;

 private:
  void write_config() const;
  std::string config() const { return root_ + "/binkd.cfg"; }
  std::string root_;
  std::string address_;
  int port_;
  int server_ = -1;
  std::vector<std::string> links_;
};

}  // namespace zobek::test
