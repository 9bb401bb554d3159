// The one-line editor every input of the door goes through, and the
// two-digit category prompt built on it.
#pragma once

#include <cstdint>
#include <string>

#include "door/frame/door_session.h"

namespace zobek {

struct FieldOptions {
  std::string colour = "@X0E";
  int max_length = 1;
  bool wrap = false;
  bool allow_back_out = false;
  bool digits_only = false;
  int max_waits = 6;
};

// Edits text in place where the cursor stands. carry and backed_out are only
// ever set (callers reset them). Sets s.input_timed_out on silence.
void field_input(DoorSession& s, std::string& text, const FieldOptions& options,
                 std::string& carry, bool& backed_out);

// 1..20, or 0 (Enter on the empty field, time-out, session over).
int16_t category_input(DoorSession& s, int x, int y, bool show_leading_zero);
void clear_category_prompt(DoorSession& s);

}  // namespace zobek
