// SPDX-License-Identifier: GPL-2.0-or-later
// Where the ads the database knows stand in the ad files, and the writes to
// the door's files that an import decided on.
//
// The database names an ad by its category and record number. Only the
// compaction moves records; align_places finds every known ad again after
// one without any help from it (utility/common/ad_alignment.h says how) and keeps each
// ad's record as now seen; an ad not found has left the file (deleted or
// expired).
//
// Writes and deliveries are recorded in the database before they are made
// and dropped once made, so a run that was killed leaves them for the next
// one; after a crash a record that is already in its file is found there,
// never written twice.
#pragma once

#include "utility/net/net_run.h"

namespace zobek {

// Brings the record numbers of every category up to date with the files.
bool align_places(NetRun& run);

// A write the database holds, with the row of its ad as it stood when the
// write was decided on.
struct PendingWrite {
  AdWrite write;
  AdRow row;
};

// Makes the writes (all that the database holds) and records in one
// transaction where the ads now stand, dropping the writes.
// after_crash: some may be made already; align_places has run, so a row
// whose record never reached its file (or was cut off) has no place.
bool apply_writes(NetRun& run, const std::vector<PendingWrite>& writes, bool after_crash);
// The same for the writes a killed run left in the database.
bool finish_writes(NetRun& run, bool after_crash);

// Ends an import's chunk, whose transaction is open and holds every
// decision but the rows and writes of its new ads (row record_no -1, a
// record to append): under the lock of each of their files (the one a door
// appends under) the file's end is read, those rows are stored with the
// record numbers they take there and their writes beside them, the
// transaction commits and the records are appended. Then the chunk's other
// writes are made. Every row is stored once, at its place.
// The writes stay in the database, all made: drop_made_writes drops them,
// in the caller's next transaction. A run killed before that is finished
// by the next run's align_places and finish_writes: an ad whose record
// never came (or was cut off, or a door took its place since) is no longer
// found in the file and is appended then; one that came is left alone.
bool commit_and_write(NetRun& run, std::vector<PendingWrite>& writes);
// Within the open transaction.
bool drop_made_writes(NetRun& run);

// Makes the pending deliveries to MESS.DAT, then drops them from the
// database. after_crash: some may be made already.
bool finish_deliveries(NetRun& run, bool after_crash);

// Raises the DELTRK.DAT flags that are 1 in flags, as a door's merge does.
bool raise_flags(NetRun& run, const DeletionFlags& flags);

}  // namespace zobek
