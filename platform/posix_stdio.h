// The caller on standard input and output.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace zobek::posix {

std::unique_ptr<Transport> make_stdio_line();

}  // namespace zobek::posix
