// SPDX-License-Identifier: GPL-2.0-or-later
// The escape sequences a terminal sends for its cursor, editing and
// function keys, told apart from the bytes typed between them: a pure state
// machine, fed one byte at a time, that keeps its state between reads, so
// a sequence split across reads is still one sequence. Both the caller's
// line (caller_input.h) and the sysop's keyboard (local_keys.h) decode
// through it and then give each event the meaning it has for them.
//
// Forms taken whole: CSI (ESC "[", parameter and intermediate bytes 0x20 to
// 0x3F, a final byte 0x40 to 0x7E), SS3 (ESC "O", the same, usually just the
// final byte) and the Linux console's ESC "[[" and one letter. A C1 CSI or
// SS3 reaches the parser in its 7-bit form (caller_charset.h). An ESC that
// nothing can continue stays the Escape key: when the next byte is neither
// "[" nor "O", or when the reader says that no byte came in time (pause).
// Once "[" or "O" has come there is no doubt left: the parser waits for the
// rest however long it takes, and a byte that cannot continue (a control
// code, DEL, a code above 127) cuts the sequence there and is a byte of its
// own. A sequence longer than kMaxSequence bytes is dropped whole, its tail
// up to the final byte included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zobek {

struct EscapeEvent {
  enum Kind {
    kByte,      // a byte outside any sequence: `byte`
    kEscape,    // the Escape key itself
    kSequence,  // a whole key sequence
  };
  Kind kind = kByte;
  uint8_t byte = 0;
  // kSequence: '[' (CSI), 'O' (SS3) or 'L' (the Linux console's ESC "[[");
  // the parameter and intermediate bytes; the final byte, 0 when a byte
  // that cannot continue cut the sequence short.
  char introducer = 0;
  std::string parameters;
  uint8_t final_byte = 0;

  // ESC "[" row ";" col "R": a terminal's answer to the cursor-position
  // question. *row and *col are set only when it is one.
  bool cursor_report(int* row, int* col) const;
};

class EscapeParser {
 public:
  // The longest sequence taken, ESC and final byte included.
  static constexpr size_t kMaxSequence = 32;

  // Appends the events that byte b completes (none, one or two).
  void feed(uint8_t b, std::vector<EscapeEvent>* events);
  // No byte came within the pause the reader allows after an ESC: a held
  // ESC is the Escape key. Does nothing in any other state.
  void pause(std::vector<EscapeEvent>* events);

  // An ESC came last and waits for the next byte or the pause.
  bool holds_escape() const { return state_ == State::kEscape; }
  // A sequence has begun (its "[" or "O" has come) and is not finished.
  bool in_sequence() const { return state_ != State::kGround && state_ != State::kEscape; }

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinux, kDropping };

  void begin(State state, char introducer);
  // A parameter, intermediate or final byte of the sequence in progress.
  void take(uint8_t b, bool final_byte, std::vector<EscapeEvent>* events);
  void cut(std::vector<EscapeEvent>* events);

  State state_ = State::kGround;
  EscapeEvent sequence_;
  size_t length_ = 0;  // bytes of the sequence so far, ESC included
};

}  // namespace zobek
