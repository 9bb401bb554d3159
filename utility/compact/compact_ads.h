// The ad pass of the maintenance run: the compaction scheme of compaction.h
// applied to AD01.dat to AD20.dat in turn, through the temp file ADPURG.TMP,
// each with the day limit of its category.
#pragma once

#include "shared/records.h"
#include "utility/common/input_files.h"
#include "utility/common/utility_error.h"
#include "utility/compact/pass_context.h"

namespace zobek {

inline constexpr const char* kAdTempFile = "ADPURG.TMP";

// Works on each ad file whose category has a day limit, and clears the flag
// of every processed file. A missing or read-only ad file is an empty
// category; one that is there but cannot be opened is a failure. Returns
// kNone, or kAdFile with *error_ad set to the failed file's number (later
// files are not looked at) and *failure saying what failed.
UtilityError compact_ads(PassContext& context, const ExpiryDays& expiry_days, DeletionFlags& flags,
                         int* error_ad, FileFailure* failure = nullptr);

}  // namespace zobek
