// SPDX-License-Identifier: GPL-2.0-or-later
// `zobekutl --net`: the exchange of ads and messages with the other boards
// of a network. Reads ZOBEKNET.CFG, holds the door directory as a door
// does (callers keep using the door; no compaction runs meanwhile), opens
// ZOBEKNET.DB, finishes what a killed run left, then exports and imports.
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "utility/common/utility_options.h"
#include "utility/net/net_run.h"

namespace zobek {

// Exit statuses (utility/common/exit_status.h): done when export and import
// went through; busy when a compaction, another --net run or the mailer
// (the uplink's .bsy) kept a step back; bad usage for a missing or bad
// ZOBEKNET.CFG, naming the key; no lock; net failed for a failed step, with
// the file and the reason on standard error.
int run_net(Platform& platform, const DoorDir& dir, const UtilityOptions& options, EventLog& log,
            const NetHooks* hooks = nullptr);

}  // namespace zobek
