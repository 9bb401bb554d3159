// SPDX-License-Identifier: GPL-2.0-or-later
// The telnet protocol on a caller's socket, without the socket: a filter
// that takes the bytes as they arrive and gives the caller's data bytes and
// the bytes the door must send back, and the escaping of what the door
// sends. It keeps its state between reads, since a command or a
// subnegotiation may be split across them.
//
// The board has negotiated the connection before it starts the door, so the
// filter never asks for anything itself: it answers the client's requests,
// agreeing to echo, suppress-go-ahead and binary on the door's side (the
// settings a board leaves in force) and to suppress-go-ahead, binary and
// window size on the client's side, and refusing everything else. As in
// RFC 1143, an option already in the state asked for gets no answer, and a
// refusal is given once per option: asking again and again changes no
// state, so a client that repeats a request thousands of times gets one
// answer, and no client can draw the filter into an answer loop.
//
// Its input is bounded too: a subnegotiation (IAC SB ... IAC SE) is
// dropped, and one longer than kMaxSubnegotiation bytes ends there, the
// filter going back to data, so a client that never sends the IAC SE does
// not swallow the caller's keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zobek {

inline constexpr uint8_t kTelnetIac = 255;
inline constexpr size_t kMaxSubnegotiation = 1024;

class TelnetFilter {
 public:
  TelnetFilter();

  // Appends the caller's data bytes in `bytes` to *data (IAC IAC as one
  // 255; a CR's NUL pad dropped) and the replies to the commands in them
  // to *answer.
  void feed(std::string_view bytes, std::string* data, std::string* answer);

  // The door's bytes as they go on the wire: every 255 doubled.
  static std::string escape(std::string_view bytes);

  // Whether an option is in force on the door's side (WILL) or on the
  // client's side (DO), as far as the filter knows.
  bool door_will(uint8_t option) const { return door_will_[option]; }
  bool client_will(uint8_t option) const { return client_will_[option]; }

 private:
  enum class State { kData, kCr, kIac, kOption, kSub, kSubIac };

  void command(uint8_t verb, uint8_t option, std::string* answer);

  State state_ = State::kData;
  uint8_t verb_ = 0;      // WILL, WONT, DO or DONT waiting for its option
  size_t sub_bytes_ = 0;  // of the subnegotiation so far
  std::array<bool, 256> door_will_{};
  std::array<bool, 256> client_will_{};
  // Options whose request the filter has already refused.
  std::array<bool, 256> door_refused_{};
  std::array<bool, 256> client_refused_{};
};

}  // namespace zobek
