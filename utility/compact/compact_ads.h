// SPDX-License-Identifier: GPL-2.0-or-later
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

// Works on each ad file whose category is compacted (record_rules.h), and
// clears the flag of every processed file. A missing ad file is an empty
// category; one that is there but cannot be read or written (read-only, no
// permission, a failed read) is left as it is with a note for the sysop,
// and the other files are still compacted. Returns kNone, or kAdFile with
// *error_ad set to the number of the file whose copy or replacement failed
// (later files are not looked at) and *failure saying what failed.
UtilityError compact_ads(PassContext& context, const ExpiryDays& expiry_days, DeletionFlags& flags,
                         int* error_ad, FileFailure* failure = nullptr);

}  // namespace zobek
