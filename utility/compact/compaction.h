// SPDX-License-Identifier: GPL-2.0-or-later
// Compaction of one fixed-record file through a temp file, the scheme the ad
// pass and the message pass share: survey the file, test the disk space,
// decide from the first record and the deletion flag whether it needs the
// work, copy the surviving records in bursts from a bounded buffer, and put
// the copy in the file's place. What differs between the two passes (names,
// record layout, limits, texts, burst size, spinner period) is the plan.
//
// The file is read in runs of about 256 KB up to its end as it stands when
// the copy gets there, so records appended during the copy are kept. The
// survivors go out in whole bursts, as many as fit in about 512 KB per
// write, and the copy starts their way to the disk as it goes, so that on a
// large file it costs about what cp and a sync of the same bytes cost. The
// memory it holds is those two buffers, whatever the file's size.
//
// The file is only read until the copy is complete and durable; the copy
// then takes its place in one atomic rename, so a failure at any step leaves
// either the old file or the whole new one, also after a crash: the copy
// is synced before the rename, and the folder once after all the passes'
// renames (at the end of the ad pass), before DELTRK.DAT clears their
// flags. A file none
// of whose records survive is erased, and its temp file with it.
//
// A torn last record (a crash during an append) is not copied, so the
// replacement cuts it; the cut is told to the sysop with its size, as is a
// file left alone for too little disk space (PassContext::notes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/file_failure.h"
#include "shared/day_limit.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/pass_context.h"

namespace zobek {

struct CompactionPlan {
  std::string file;       // the data file, e.g. "AD05.dat"
  std::string temp_file;  // the copy, e.g. "ADPURG.TMP"
  size_t record_size = 0;
  size_t date_offset = 0;     // the YYYYMMDD text field
  size_t deleted_offset = 0;  // 0 = live
  // Records past this limit are dropped (record_rules.h).
  DayLimit age_limit;
  bool flagged = false;  // the deletion flag of the file is set
  // Shown at the left of the panel's message row, in red, when the disk is
  // too full.
  std::string no_space_message;
  // Shown at title_at in the panel's title colour while the file is copied.
  PanelPlace title_at = kPanelMessage;
  std::string title;
  size_t buffer_records = 1;  // a burst: on_burst is told of each
  int spinner_period = 1;
};

enum class CompactionOutcome {
  kLeftAlone,  // empty, or neither flagged nor holding an expired first record
  kNoSpace,    // the disk test failed; the message has been shown
  kProcessed,  // replaced by the copy, or erased when nothing survived
  // The file itself could not be read (opened, sized, read or closed):
  // nothing changed, its flag stays, and the sysop has been told (a note).
  kUnreadable,
  kFailed,  // another file operation failed (the copy, the replace)
};

// Whether a pass works on the file: true when it opens for reading and
// writing. A missing file is left alone (false, *failure as it was); one
// that is there but cannot be opened so (read-only, no permission, a
// folder, a failed look) is not compacted either (false, *failure filled):
// tell_not_compacted tells the sysop.
bool file_to_compact(const DoorDir& dir, std::string_view name, FileFailure* failure);

// Tells of a data file that a pass could not work on, the other files
// going on: the log's line and the note "<path>: <step>: <reason>: not
// compacted", which ends the run with status 5.
void tell_not_compacted(PassContext& context, const FileFailure& why);

// The free bytes a pass needs to write a copy of `records` records of
// `record_size` bytes: the records and some room to spare. The disk test
// of every pass is that the space free at the start of the run exceeds it.
int64_t space_needed(int64_t records, size_t record_size);

// Tells of a file (`file` by name, at `path`) that a pass leaves alone
// because the disk test failed: `message` in red on the panel's message row
// for five seconds, the log's line, and the note for the sysop "<path>:
// <what>: too little disk space (more than 48024 bytes must be free, 2000
// were)".
void tell_too_little_space(PassContext& context, std::string_view file, const std::string& path,
                           std::string_view what, int64_t needed, std::string_view message);

// Tells the context's log what became of the file (processed with its
// counts and sizes, left alone and why, or no room), except a failure,
// which the run reports with its error; kFailed fills *failure (when
// given) with the file, the step and the reason.
CompactionOutcome compact_file(PassContext& context, const CompactionPlan& plan,
                               FileFailure* failure = nullptr);

}  // namespace zobek
