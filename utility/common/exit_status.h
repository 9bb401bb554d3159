// ZOBEKUTL's exit statuses, for cron and the sysop's scripts. Every job
// returns one of these; `zobekutl --help` and the README list them.
#pragma once

namespace zobek {

inline constexpr int kUtilityDone = 0;      // the run took place (a pass may have failed)
inline constexpr int kUtilityBusy = 1;      // callers (--net: a compaction, the mailer) kept it back
inline constexpr int kUtilityBadUsage = 2;  // a bad command line
inline constexpr int kUtilityNoLock = 3;    // ZOBEK.LCK unusable: nothing changed
inline constexpr int kUtilityFailed = 4;    // a job's file failed: the message names it

}  // namespace zobek
