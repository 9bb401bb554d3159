// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/compact_callers.h"

#include "shared/caller_file.h"
#include "utility/compact/compaction.h"

namespace zobek {
namespace {

constexpr size_t kCallerBufferRecords = 256;
constexpr int kCallerSpinnerPeriod = 64;

}  // namespace

void compact_callers(PassContext& context, int keep_days) {
  if (keep_days <= 0) return;
  FileFailure why;
  if (!file_to_compact(context.dir, kCallerFile, &why)) {
    if (why.failed()) context.notes.push_back(why.text() + ": the callers were not looked at");
    return;
  }
  CompactionPlan plan;
  plan.file = kCallerFile;
  plan.temp_file = kCallerTempFile;
  plan.record_size = kCallerRecordSize;
  plan.date_offset = kCallerVisitOffset;
  plan.deleted_offset = kCallerMarkOffset;
  plan.age_limit = keep_days;
  // The records are in no order of their visits: every record is looked at.
  plan.flagged = true;
  plan.no_space_message = "  ERROR! Not Enough Disk Space to Process CALLERS.DAT  ";
  plan.title_at = kPanelAdTitle;
  plan.title = "Updating The Callers File";
  plan.buffer_records = kCallerBufferRecords;
  plan.spinner_period = kCallerSpinnerPeriod;
  FileFailure failure;
  if (compact_file(context, plan, &failure) == CompactionOutcome::kFailed) {
    context.log_event(failure.text() + ": the callers were left as they were");
    context.notes.push_back(failure.text() + ": the callers were left as they were");
  }
}

}  // namespace zobek
