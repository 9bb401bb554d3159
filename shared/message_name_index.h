// MESSNAME.DAT's one write that both programs make: listing a name as having
// unread mail after a message for it was stored in MESS.DAT (the door after
// a caller leaves a message, the utility after a message arrives from
// another board). Reading and clearing entries stay with the door.
#pragma once

#include <string_view>

#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

// Makes sure MESSNAME.DAT holds a live entry for the name (compared as both
// stand padded with blanks to 40): appends one when none is there, creating
// the file when it is missing. The look and the append run under the file's
// lock, so two nodes adding the same name at once add it once. A file that
// is there but cannot be opened is a failure, never created afresh. False
// on any failure, with *failure (when given) naming the file, the step and
// the reason.
bool add_live_message_name(const DoorDir& dir, std::string_view name,
                           FileFailure* failure = nullptr);

}  // namespace zobek
