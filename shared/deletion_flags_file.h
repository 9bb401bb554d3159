// DELTRK.DAT, the 22 flags that tell the maintenance utility which data files
// hold deleted records. Both programs load the flags once at start; at a
// clean end the door raises on disk the flags its session raised, and the
// utility writes back the flags its passes cleared. The door reports a
// failure as its error 12, the utility as its error 4, so the file logic
// here only answers true or false.
//
// When the DoorDir carries a lock, the door's load and merge run under the
// lock of DELTRK.DAT, so sessions that end at the same moment each add
// their flags and none is lost; the utility holds the whole directory.
#pragma once

#include <cstdint>
#include <string>

#include "shared/door_dir.h"
#include "shared/records.h"

namespace zobek {

// Fills flags from the first record of DELTRK.DAT. A missing DELTRK.DAT is
// created holding 22 flags of value 1 (so the next maintenance run works
// through every file), through the process's temp file as the merge
// writes it, and flags are set to that. False when the file cannot
// be read or created; a file that exists but cannot be opened is never
// created afresh, and one shorter than 22 bytes is a read failure. On a read
// failure flags are left unchanged.
bool load_deletion_flags_file(const DoorDir& dir, DeletionFlags& flags);

// Sets to 1 on disk every flag that is 1 in `flags` but was 0 in `loaded`
// (the flags a door session raised since it loaded them), keeping every
// other flag as DELTRK.DAT holds it now: the door never clears a flag, and
// flags other nodes raised meanwhile stay raised. A DELTRK.DAT that has
// gone missing gets `flags` as they stand. The result goes to a temp file
// of this process (created exclusively, synced) that is renamed over
// DELTRK.DAT, so a failure at any step leaves the old file as it was. False
// on any failure, also when DELTRK.DAT is read-only, cut short or cannot be
// opened.
bool merge_deletion_flags_file(const DoorDir& dir, const DeletionFlags& loaded,
                               const DeletionFlags& flags);

// Puts a DELTRK.DAT holding exactly the 22 flags in place of the old one
// (the utility, under its exclusive lock). The flags go to DELTRK.TMP, which
// is made durable and then renamed over DELTRK.DAT, so a failure at any step
// leaves the old file as it was. False on any failure, also when the
// existing DELTRK.DAT is read-only or cannot be opened for writing.
bool save_deletion_flags_file(const DoorDir& dir, const DeletionFlags& flags);

// The temp file that save_deletion_flags_file renames over DELTRK.DAT.
inline constexpr const char* kDeletionFlagsTempFile = "DELTRK.TMP";
// The temp file through which process `process_id` merges its flags:
// "DELTRK.<id>.TMP". No other running process writes or erases it.
std::string deletion_flags_merge_file(int64_t process_id);

}  // namespace zobek
