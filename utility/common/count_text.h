// SPDX-License-Identifier: GPL-2.0-or-later
// How the utility counts things in its log lines, summaries and reports:
// "1 record", "3 records". One place, so that every job words a count the
// same way.
#pragma once

#include <cstdint>
#include <string>

#include "shared/text.h"

namespace zobek {

// The number and the word for it: `one` for 1, `many` for any other number.
inline std::string count_of(int64_t n, const char* one, const char* many) {
  return text_of_number(n) + " " + (n == 1 ? one : many);
}

}  // namespace zobek
