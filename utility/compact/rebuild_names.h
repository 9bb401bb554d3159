// SPDX-License-Identifier: GPL-2.0-or-later
// The names rebuild: MESSNAME.DAT written afresh from the recipients of
// MESS.DAT, one entry per distinct recipient in the order of first
// occurrence, through the temp file NAMEPURG.TMP.
//
// MESS.DAT is read once, in runs of 512 messages, to its end; a NameSet of
// the names met so far tells a first occurrence from a repeat, and the new
// entries go to NAMEPURG.TMP in bursts of 6144 (about 260 KB). The time
// grows with the number of messages, the memory only with the number of
// distinct recipients (about 20 bytes each).
#pragma once

#include <cstddef>
#include <string_view>

#include "shared/records.h"
#include "utility/common/utility_error.h"
#include "utility/compact/pass_context.h"

namespace zobek {

// The name of an entry as stored (length byte clamped to 40): names compare
// byte by byte, letter case and trailing blanks counting, a prefix before
// the longer name.
std::string_view name_of_entry(const NameBytes& entry);

// The pass. Clears flag 22 once MESS.DAT has been read to its end. Too
// little disk space is no failure: the message is shown and MESSNAME.DAT
// stays as it was. Returns kNone or kMessNameFile (*failure then says what
// failed); the old MESSNAME.DAT is only ever replaced by a complete,
// durable new one.
UtilityError rebuild_names(PassContext& context, DeletionFlags& flags,
                           FileFailure* failure = nullptr);

}  // namespace zobek
