// SPDX-License-Identifier: GPL-2.0-or-later
// The real clock: monotonic milliseconds, sleeps and the local time.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace zobek::posix {

std::unique_ptr<Clock> make_clock();

}  // namespace zobek::posix
