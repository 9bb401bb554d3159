// SPDX-License-Identifier: GPL-2.0-or-later
// The message pass of the maintenance run: the compaction scheme of
// compaction.h applied to MESS.DAT through the temp file MESSPURG.TMP. Read
// messages are marked deleted by the door, so this drops what has been read
// and, with an age limit, what has grown too old.
#pragma once

#include "shared/records.h"
#include "shared/day_limit.h"
#include "utility/common/utility_error.h"
#include "utility/compact/pass_context.h"

namespace zobek {

inline constexpr const char* kMessageTempFile = "MESSPURG.TMP";

// message_expiry_days 0 keeps messages of any age. Clears flag 21 when
// MESS.DAT was processed. A missing MESS.DAT is left alone; one that cannot be
// read or written is left as it is with a note for the sysop.
// Returns kNone, or kMessFile with *failure saying what failed.
UtilityError compact_messages(PassContext& context, const DayLimit& message_expiry_days, DeletionFlags& flags,
                              FileFailure* failure = nullptr);

}  // namespace zobek
