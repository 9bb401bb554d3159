// The caller's bytes on their way to the door's keys. Callers' terminal
// programs end a line with CR, CR LF, CR NUL or a bare LF; the door expects
// Enter as one 13 whichever it is. Every other byte, NUL and ESC included,
// passes unchanged: an ANSI cursor key reaches the door as its three
// characters. A 255 is dropped: the kit reports "no key in time" as 255,
// and no field takes that byte, so a caller who sends it must not end the
// door's prompts as six silent waits would. The decoder keeps its state between reads, since the LF
// or NUL behind a CR may come in a later read.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace zobek {

class CallerInput {
 public:
  // Appends the keys the bytes make to *keys.
  void feed(std::string_view bytes, std::deque<uint8_t>* keys);

 private:
  // The last byte was a CR: one LF or NUL after it belongs to it.
  bool after_cr_ = false;
};

}  // namespace zobek
