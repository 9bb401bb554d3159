// SPDX-License-Identifier: GPL-2.0-or-later
// DELTRK.DAT, the 22 flags that tell the maintenance utility which data files
// hold deleted records. Both programs load the flags once at start; at a
// clean end the door raises on disk the flags its session raised, and the
// utility writes back the flags its passes cleared. The door reports a
// failure as its error 12, the utility as its error 4; the file logic here
// answers true or false and says what failed in an optional FileFailure.
//
// A DELTRK.DAT that is not exactly 22 bytes of 0 and 1 (cut by a crash or a
// full disk, or written by hand) is taken as a missing one: every flag is
// raised, so that the next maintenance run rescans every file, which is
// always safe, and the file is replaced whole. The caller is told, so that
// the sysop hears of it. Every replacement goes through a temp file that is
// made durable and renamed over DELTRK.DAT, so after a crash at any point
// the file holds its old flags or its new ones.
//
// When the DoorDir carries a lock, the door's load and merge run under the
// lock of DELTRK.DAT, so sessions that end at the same moment each add
// their flags and none is lost; the utility holds the whole directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/records.h"

namespace zobek {

// Fills flags from DELTRK.DAT. A missing or damaged DELTRK.DAT is replaced
// by one holding 22 flags of value 1, and flags are set to that; for a
// damaged one *repaired (when given) names the file and what was wrong with
// it. False when the file cannot be read or replaced (*failure says why); a
// file that exists but cannot be opened for writing (read-only, a folder,
// no permission) is never replaced: that could wipe the flags. On failure
// flags are left unchanged.
bool load_deletion_flags_file(const DoorDir& dir, DeletionFlags& flags,
                              FileFailure* failure = nullptr, FileFailure* repaired = nullptr);

// What a load of DELTRK.DAT would find, looked at without changing it (the
// sysop's report): kRead with *flags as stored; kMissing and kDamaged with
// every flag of *flags raised, as the load raises them, and for a damaged
// file *damage (when given) naming what was wrong; kFailed when the file
// cannot be read, or is there but cannot be opened for writing, which
// fails the load too (*failure says why; *flags is left unchanged).
enum class DeletionFlagsLook { kMissing, kRead, kDamaged, kFailed };
DeletionFlagsLook look_at_deletion_flags_file(const DoorDir& dir, DeletionFlags* flags,
                                              FileFailure* failure = nullptr,
                                              FileFailure* damage = nullptr);

// Sets to 1 on disk every flag that is 1 in `flags` but was 0 in `loaded`
// (the flags a door session raised since it loaded them), keeping every
// other flag as DELTRK.DAT holds it now: the door never clears a flag, and
// flags other nodes raised meanwhile stay raised. When the session raised
// none, nothing is read or written. A DELTRK.DAT that has gone missing gets
// `flags` as they stand; a damaged one is taken as all raised (and
// *repaired says so). The result goes to a temp file of this process
// (created exclusively, synced) that is renamed over DELTRK.DAT. False on
// any failure, also when DELTRK.DAT is read-only or cannot be opened; the
// raised flags are then kept (keep_raised_flags), so that none is lost.
bool merge_deletion_flags_file(const DoorDir& dir, const DeletionFlags& loaded,
                               const DeletionFlags& flags, FileFailure* failure = nullptr,
                               FileFailure* repaired = nullptr);

// Where a door keeps the flags its session raised when they could not be
// merged into DELTRK.DAT (its lock was not granted, a step failed): a file
// of this process alone, "DELTRK.<id>.FLG", of 22 flags, 1 for each flag
// the session raised. It is made durable (the file and its name), so the
// flags survive the door's end, a kill or a power cut; the maintenance
// utility raises them in DELTRK.DAT at its next run and erases the file.
// A kept file of an earlier session of this process gets the new flags
// too. False when it could not be written (*failure says why).
bool keep_raised_flags(const DoorDir& dir, const DeletionFlags& loaded, const DeletionFlags& flags,
                       FileFailure* failure = nullptr);

// Raises in *flags every flag of every kept file in the directory (a kept
// file that is not 22 flags of 0 and 1 raises them all) and lists the
// files' names in *kept. False when the folder cannot be listed or a kept
// file cannot be read (*failure says why; *flags then holds what was
// raised so far).
bool raise_kept_flags(const DoorDir& dir, DeletionFlags* flags, std::vector<std::string>* kept,
                      FileFailure* failure = nullptr);

// The name of the kept flags of process `process_id`; whether a name is
// one of that form (letter case ignored).
std::string kept_flags_file(int64_t process_id);
bool is_kept_flags_file(std::string_view name);

// Puts a DELTRK.DAT holding exactly the 22 flags in place of the old one
// (the utility, under its exclusive lock), through DELTRK.TMP. False on any
// failure, also when the existing DELTRK.DAT is read-only or cannot be
// opened for writing.
bool save_deletion_flags_file(const DoorDir& dir, const DeletionFlags& flags,
                              FileFailure* failure = nullptr);

// The temp file that save_deletion_flags_file renames over DELTRK.DAT.
inline constexpr const char* kDeletionFlagsTempFile = "DELTRK.TMP";
// The temp file through which process `process_id` merges (or creates) its
// flags: "DELTRK.<id>.TMP". No other running process writes or erases it.
std::string deletion_flags_merge_file(int64_t process_id);
// The process id a name of that form carries (letter case ignored); -1 for
// any other name.
int64_t merge_file_process(std::string_view name);

// Erases the merge files left by processes that are no longer running (a
// crash between the temp file and its rename); those of running processes
// are left alone. *removed gets the names erased, *failure the first erase
// that failed (one already gone is no failure). False when the directory
// cannot be listed or an erase failed.
bool remove_dead_merge_files(const DoorDir& dir, std::vector<std::string>* removed,
                             FileFailure* failure = nullptr);

}  // namespace zobek
