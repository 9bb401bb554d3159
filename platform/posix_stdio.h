// SPDX-License-Identifier: GPL-2.0-or-later
// The caller on standard input and output.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace zobek::posix {

// write_stall_ms as CallerSpec's.
std::unique_ptr<Transport> make_stdio_line(int64_t write_stall_ms);

}  // namespace zobek::posix
