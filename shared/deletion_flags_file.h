// DELTRK.DAT, the 22 flags that tell the maintenance utility which data files
// hold deleted records. Both programs load the flags once at start and save
// them once at a clean end; the door reports a failure as its error 12, the
// utility as its error 4, so the file logic here only answers true or false.
#pragma once

#include "shared/door_dir.h"
#include "shared/records.h"

namespace zobek {

// Fills flags from the first record of DELTRK.DAT. A missing DELTRK.DAT is
// created holding 22 flags of value 1 (so the next maintenance run works
// through every file), and flags are set to that. False when the file cannot
// be read or created; a file that exists but cannot be opened is never
// created afresh, and one shorter than 22 bytes is a read failure. On a read
// failure flags are left unchanged.
bool load_deletion_flags_file(const DoorDir& dir, DeletionFlags& flags);

// Puts a DELTRK.DAT holding exactly the 22 flags in place of the old one. The
// flags go to a temp file that is made durable and then renamed over
// DELTRK.DAT, so a failure at any step leaves the old file as it was. False
// on any failure, also when the existing DELTRK.DAT is read-only or cannot
// be opened for writing.
bool save_deletion_flags_file(const DoorDir& dir, const DeletionFlags& flags);

// The temp file that save_deletion_flags_file renames over DELTRK.DAT.
inline constexpr const char* kDeletionFlagsTempFile = "DELTRK.TMP";

}  // namespace zobek
