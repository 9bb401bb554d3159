// The ad pass of the maintenance run: the compaction scheme of compaction.h
// applied to AD01.dat to AD20.dat in turn, through the temp file ADPURG.TMP,
// each with the day limit of its category.
#pragma once

#include "shared/records.h"
#include "utility/common/input_files.h"
#include "utility/compact/pass_context.h"
#include "utility/common/utility_error.h"

namespace zobek {

// Works on each ad file whose category has a day limit, and clears the flag
// of every processed file. Returns kNone, or kAdFile with *error_ad set to
// the failed file's number (later files are not looked at).
UtilityError compact_ads(PassContext& context, const ExpiryDays& expiry_days, DeletionFlags& flags,
                         int* error_ad);

}  // namespace zobek
