// ZOBEKUTL's exit statuses, for cron and the sysop's scripts. Every job
// returns one of these; `zobekutl --help` and the README list them.
#pragma once

namespace zobek {

inline constexpr int kUtilityDone = 0;      // the run took place (a pass may have failed)
inline constexpr int kUtilityBusy = 1;      // callers (--net: a compaction, the mailer) kept it back
inline constexpr int kUtilityBadUsage = 2;  // a bad command line
inline constexpr int kUtilityNoLock = 3;    // ZOBEK.LCK unusable: nothing changed
// A file the job needed failed (the message names it and the reason), or,
// for --report, the next run would stop on one: the web export leaves the
// last site whole, the report says which file, --net finishes the rest at
// its next run.
inline constexpr int kUtilityFileError = 4;

}  // namespace zobek
