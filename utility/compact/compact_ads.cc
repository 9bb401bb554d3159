// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/compact_ads.h"

#include <string>

#include "shared/text.h"
#include "utility/common/record_rules.h"
#include "utility/compact/compaction.h"
#include "utility/compact/panel_layout.h"
#include "utility/compact/progress.h"

namespace zobek {
namespace {

constexpr size_t kAdBufferRecords = 90;
constexpr int kAdSpinnerPeriod = 30;

}  // namespace

UtilityError compact_ads(PassContext& context, const ExpiryDays& expiry_days, DeletionFlags& flags,
                         int* error_ad, FileFailure* failure) {
  for (int n = 1; n <= kCategoryCount; ++n) {
    const DayLimit& limit = expiry_days[static_cast<size_t>(n)];
    const std::string name = ad_file_name(n);
    if (!category_compacted(limit)) continue;
    FileFailure why;
    if (!file_to_compact(context.dir, name, &why)) {
      if (why.failed()) tell_not_compacted(context, why);
      continue;
    }

    CompactionPlan plan;
    plan.file = name;
    plan.temp_file = kAdTempFile;
    plan.record_size = kAdRecordSize;
    plan.date_offset = kAdDateOffset;
    plan.deleted_offset = kAdDeletedOffset;
    plan.age_limit = limit;
    plan.flagged = flags[n] != 0;
    plan.no_space_message =
        "  ERROR! Not Enough Disk Space to Process AD" + two_digits(n) + ".DAT  ";
    plan.title_at = kPanelAdTitle;
    plan.title = "Updating Ad Database #" + two_digits(n);
    plan.buffer_records = kAdBufferRecords;
    plan.spinner_period = kAdSpinnerPeriod;

    switch (compact_file(context, plan, failure)) {
      case CompactionOutcome::kFailed:
        *error_ad = n;
        return UtilityError::kAdFile;
      case CompactionOutcome::kProcessed:
        flags[n] = 0;
        clear_panel(context.console);
        break;
      case CompactionOutcome::kLeftAlone:
      case CompactionOutcome::kNoSpace:
      case CompactionOutcome::kUnreadable:
        break;
    }
  }
  // One sync of the folder makes every rename and erasure of the passes
  // (this one's, the message pass's and the callers') durable before DELTRK.DAT says
  // their files are done: the disk may write the flags' new entry first.
  // Failing, the flags are not saved: DELTRK.DAT's error.
  if (!context.dir.sync_entries(failure)) return UtilityError::kDeletionFlags;
  return UtilityError::kNone;
}

}  // namespace zobek
