// SPDX-License-Identifier: GPL-2.0-or-later
// MESSNAME.DAT's one write that both programs make: listing a name as having
// unread mail after a message for it was stored in MESS.DAT (the door after
// a caller leaves a message, the utility after a message arrives from
// another board); and the walk through its entries that this and the
// door's look for waiting mail share. Clearing entries stays with the door.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/record_file.h"
#include "shared/records.h"

namespace zobek {

// The first live entry of MESSNAME.DAT (opened with `mode`, so a writer
// finds out early that it cannot write) that `matches`: its number in
// *found, or -1 when none does. False on any failure of the file, with
// *failure (when given) naming the file, the step and the reason.
bool find_live_name_entry(const DoorDir& dir, RecordFile::Mode mode,
                          const std::function<bool(const NameBytes&)>& matches, int64_t* found,
                          FileFailure* failure);

// Makes sure MESSNAME.DAT holds a live entry for the name (compared as
// same_caller compares callers, letter case not counting): appends one when none is there, creating
// the file when it is missing. The look and the append run under the file's
// lock, so two nodes adding the same name at once add it once. A file that
// is there but cannot be opened is a failure, never created afresh. False
// on any failure, with *failure (when given) naming the file, the step and
// the reason.
bool add_live_message_name(const DoorDir& dir, std::string_view name,
                           FileFailure* failure = nullptr);

}  // namespace zobek
