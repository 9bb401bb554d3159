// SPDX-License-Identifier: GPL-2.0-or-later
// The sysop's terminal on standard input and output: raw keys and the
// local screen drawn onto it.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace zobek::posix {

std::unique_ptr<LocalConsole> make_terminal_console();

}  // namespace zobek::posix
