// SPDX-License-Identifier: GPL-2.0-or-later
// DOOR32.SYS as the kit reads it, on any bytes; see drop_file_checks.h.
#include <cstdint>
#include <string_view>

#include "door/kit/door32_sys.h"
#include "fuzz/drop_file_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zobek::fuzz::check_text_drop_file("DOOR32.SYS", zobek::parse_door32_sys,
                                    std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
