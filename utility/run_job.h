// SPDX-License-Identifier: GPL-2.0-or-later
// The utility's one job per run, handed to the folder that does it:
// utility/compact/ for the nightly compaction, utility/report/ for
// --report, utility/web/ for the web site, utility/new_door/ for
// --new-door (which logs nothing: it runs before there is a door
// directory). main() parses the command line
// and calls run_job; every job returns an exit status of
// utility/common/exit_status.h.
//
// The log gets the run's start and its end with the status and the time
// taken. Without a terminal (cron) every job but the report prints its
// events at the end, as the run's summary, on standard output.
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "utility/common/utility_options.h"

namespace zobek {

// Runs the job options name in dir; events go to log.
int run_job(Platform& platform, const DoorDir& dir, const UtilityOptions& options, EventLog& log);

}  // namespace zobek
