// SPDX-License-Identifier: GPL-2.0-or-later
// The --report job: under the session lock of ZOBEK.LCK held shared, as a
// door holds it (utility/common/reader_hold.h), the door directory is
// surveyed and the report printed on standard output, as text or, with
// --json, as one JSON object. Nothing in the directory is changed (only a
// missing ZOBEK.LCK is created, empty, as every run does).
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "utility/common/utility_options.h"

namespace zobek {

// Exit statuses: kUtilityDone; kUtilityBusy while a compaction keeps the
// directory; kUtilityNoLock; kUtilityFileError when a file could not be
// read or the next run would stop on an input file (the report is printed
// all the same, and each such finding also goes to standard error and the
// log).
int run_report(Platform& platform, const DoorDir& dir, const UtilityOptions& options,
               EventLog& log);

}  // namespace zobek
