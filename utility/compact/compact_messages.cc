// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/compact_messages.h"

#include "utility/compact/compaction.h"
#include "utility/compact/panel_layout.h"

namespace zobek {
namespace {

constexpr size_t kMessageBufferRecords = 100;
constexpr int kMessageSpinnerPeriod = 20;

}  // namespace

UtilityError compact_messages(PassContext& context, const DayLimit& message_expiry_days, DeletionFlags& flags,
                              FileFailure* failure) {
  FileFailure why;
  if (!file_to_compact(context.dir, kMessageFile, &why)) {
    if (why.failed()) tell_not_compacted(context, why);
    return UtilityError::kNone;
  }

  CompactionPlan plan;
  plan.file = kMessageFile;
  plan.temp_file = kMessageTempFile;
  plan.record_size = kMessageRecordSize;
  plan.date_offset = kMsgDateOffset;
  plan.deleted_offset = kMsgDeletedOffset;
  plan.age_limit = message_expiry_days;
  plan.flagged = flags[kMessFlag] != 0;
  plan.no_space_message = "  ERROR! Not Enough Disk Space to Process MESS.DAT";
  plan.title_at = kPanelMessageFileTitle;
  plan.title = "Updating Message File";
  plan.buffer_records = kMessageBufferRecords;
  plan.spinner_period = kMessageSpinnerPeriod;

  switch (compact_file(context, plan, failure)) {
    case CompactionOutcome::kFailed:
      return UtilityError::kMessFile;
    case CompactionOutcome::kProcessed:
      flags[kMessFlag] = 0;
      break;
    case CompactionOutcome::kLeftAlone:
    case CompactionOutcome::kNoSpace:
    case CompactionOutcome::kUnreadable:
      break;
  }
  return UtilityError::kNone;
}

}  // namespace zobek
