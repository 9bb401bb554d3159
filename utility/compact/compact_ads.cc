/*
 * Runs the shared compaction over the numbered ad files in turn, with a fresh plan for each built
 * from its day limit and deletion flag. The first failure ends the pass and hands back that file's
 * number, while a file left alone or short of disk space does not hold up the later ones.
 */
#include "utility/compact/compact_ads.h"

#include <string>

#include "shared/text.h"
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
    // The index is the category number itself, so entry 0 is not read here.
    const int limit = expiry_days[static_cast<size_t>(n)];
    const std::string name = ad_file_name(n);
    // A limit of 0 is the sysop's way of keeping a category as it is.
    if (limit == 0) continue;
    // Fresh for each file, since an empty why is what tells a missing or read-only file, which is
    // skipped, from a real failure.
    FileFailure why;
    if (!file_to_compact(context.dir, name, &why)) {
      if (!why.failed()) continue;
      fail(failure, why);
      *error_ad = n;
      return UtilityError::kAdFile;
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
        // Cleared only once the file has been replaced or erased; the outcomes below leave the
        // flag as it was.
        flags[n] = 0;
        clear_panel(context.console);
        break;
      case CompactionOutcome::kLeftAlone:
      case CompactionOutcome::kNoSpace:
        break;
    }
  }
  return UtilityError::kNone;
}

}  // namespace zobek
