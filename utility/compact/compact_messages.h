// The message pass of the maintenance run: the compaction scheme of
// compaction.h applied to MESS.DAT through the temp file MESSPURG.TMP. Read
// messages are marked deleted by the door, so this drops what has been read
// and, with an age limit, what has grown too old.
#pragma once

#include "shared/records.h"
#include "utility/compact/pass_context.h"
#include "utility/common/utility_error.h"

namespace zobek {

// message_expiry_days 0 keeps messages of any age. Clears flag 21 when
// MESS.DAT was processed. Returns kNone or kMessFile.
UtilityError compact_messages(PassContext& context, int message_expiry_days, DeletionFlags& flags);

}  // namespace zobek
