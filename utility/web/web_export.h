// SPDX-License-Identifier: GPL-2.0-or-later
// zobekutl --web DIR: the board's live ads as a static web site in DIR
// (index.html with its search box, numbered pages per category, a page per
// ad under ad/, the feeds of the board and of each category, 404.html, the
// search index, style.css and, with a base URL, the sitemap and
// robots.txt), made from the door directory without changing any file of
// it. It reads as a door does,
// under the session lock held shared, so callers go on using the door and
// cron may run it every few minutes; while a compaction runs it gives up.
//
// The same door directory and the same clock give the same bytes, page for
// page, and a file that would not change is not written. Errors name the
// file, the step and the system's reason, and leave the last site whole.
#pragma once

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/event_log.h"
#include "utility/common/utility_options.h"

namespace zobek {

// Returns an exit status of utility/common/exit_status.h: kUtilityDone,
// kUtilityBusy (a compaction, or another export to DIR), kUtilityNoLock or
// kUtilityFileError.
int export_web(Platform& platform, const DoorDir& dir, const UtilityOptions& options,
               EventLog& log);

}  // namespace zobek
