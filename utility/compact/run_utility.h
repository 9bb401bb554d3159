// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKUTL's whole run: the hold on the door directory, the splash screen,
// the three compaction passes and the closing message. main() builds the
// real platform and calls it; tests call it with a fake platform and a
// fixture directory.
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "utility/common/exit_status.h"
#include "utility/common/utility_options.h"

namespace zobek {

// Returns one of the exit statuses of utility/common/exit_status.h. The log
// is told what each pass did to each file, every error, and a wait given
// up.
int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options,
                EventLog& log);
// The same run without a log.
int run_utility(Platform& platform, const DoorDir& dir, const UtilityOptions& options = {});

}  // namespace zobek
