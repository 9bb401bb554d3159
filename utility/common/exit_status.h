// ZOBEKUTL's exit statuses, for cron and the sysop's scripts. Every job
// returns one of these; `zobekutl --help`, the README and
// docs/installing-on-linux.md list them. 0 only when every pass the run
// began succeeded; every other status comes with its reason on standard
// error, naming the file, the step and the system's reason.
#pragma once

namespace zobek {

inline constexpr int kUtilityDone = 0;      // every pass succeeded
inline constexpr int kUtilityBusy = 1;      // callers kept the door: nothing changed
inline constexpr int kUtilityBadUsage = 2;  // a bad command line
inline constexpr int kUtilityNoLock = 3;    // ZOBEK.LCK unusable: nothing changed
// ZOBEK.CNF, CATEGORY.DAT or DELTRK.DAT missing, bad or unreadable: no
// pass ran.
inline constexpr int kUtilityBadInput = 4;
// A pass failed on a file (or DELTRK.DAT could not be written back): the
// run stopped there, and the next run repeats what this one did.
inline constexpr int kUtilityPassFailed = 5;
// Every pass ran, but something wants the sysop's eye: a torn last record
// was cut from a file, a file was left as it was for too little disk
// space, or a damaged DELTRK.DAT was replaced.
inline constexpr int kUtilityNotice = 6;

}  // namespace zobek
