// SPDX-License-Identifier: GPL-2.0-or-later
// The error display of the run sequence: the message of a utility error
// (utility_error.h) on the message row of the progress panel, blinking, for
// five seconds.
#pragma once

#include "utility/compact/utility_console.h"
#include "utility/common/utility_error.h"

namespace zobek {

// Writes the error's message in blinking bright red at its column of row 16
// (error_ad is the ad file number of kAdFile), resets the colours and waits
// 5000 ms. kNone or an unknown code only resets the colours and waits.
void show_error(UtilityConsole& console, UtilityError code, int error_ad);

}  // namespace zobek
