// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKUTL's exit statuses, for cron and the sysop's scripts. Every job
// returns one of these; `zobekutl --help`, the README and
// docs/installing-on-linux.md list them. 0 only when every pass the run
// began succeeded; every other status comes with its reason on standard
// error, naming the file, the step and the system's reason.
#pragma once

namespace zobek {

inline constexpr int kUtilityDone = 0;  // every pass the run began succeeded
inline constexpr int kUtilityBusy = 1;  // callers (--net: a compaction, the mailer) kept it back
inline constexpr int kUtilityBadUsage = 2;  // a bad command line
inline constexpr int kUtilityNoLock = 3;    // ZOBEK.LCK unusable: nothing changed
// A file the job needed failed (the message names it and the reason), or,
// for --report, the next run would stop on one: the compaction stopped at
// the file (a missing or bad ZOBEK.CNF, CATEGORY.DAT or DELTRK.DAT stops it
// before any pass, a pass that failed on its file stops the chain and
// leaves DELTRK.DAT as it was, so the next run repeats the work), the web
// export leaves the last site whole, the report says which file, --net
// finishes the rest at its next run.
inline constexpr int kUtilityFileError = 4;
// The compaction did all its work, but something wants the sysop's eye:
// a torn last record was cut from a file (its size is told), a file was
// left as it was for too little disk space, a damaged DELTRK.DAT was
// replaced with every flag raised, or a file an interrupted run left could
// not be removed. --net went through, but kept mail that is not ZOBEK's
// aside for the board's tosser, or took a busy flag a crash left empty.
inline constexpr int kUtilityNotice = 5;

}  // namespace zobek
