// SPDX-License-Identifier: GPL-2.0-or-later
// Real sockets and signals, for the tests that run a whole door as a process
// of its own on a real socket and end it as a board would: the line the
// caller's end reads and writes, and SIGHUP (the board dropped the line) or
// SIGTERM (a shutdown) sent to the door.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zobek::test {

// A connected pair of stream sockets: the door's end and the caller's.
struct SocketPair {
  int door = -1;
  int peer = -1;
};
// Fails the test when none can be made.
SocketPair make_socket_pair();
void close_pair(SocketPair& pair);

// Writes all of text; false when the line took less.
bool send_text(int fd, std::string_view text);
// What arrives on fd (a socket, or a pty's master end) until `marker` came;
// "" when nothing came for limit_ms or the other end closed the line first.
std::string read_until(int fd, const std::string& marker, int64_t limit_ms);

enum class EndSignal { kHangUp, kShutdown };
const char* end_signal_name(EndSignal sig);  // "SIGHUP", "SIGTERM"
void send_end_signal(int process_id, EndSignal sig);

// In a child: its standard error goes to the file at path from now on.
void standard_error_to(const std::string& path);

}  // namespace zobek::test
