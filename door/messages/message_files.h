// SPDX-License-Identifier: GPL-2.0-or-later
// MESS.DAT and its index of names with unread mail MESSNAME.DAT, as the door
// uses them. Each operation opens, works and closes; it returns kNone on
// success and kMessageFile (5) or kMessageNameFile (6) on failure, and then
// fills an optional FileFailure with the file, the step and the reason.
#pragma once

#include <cstdint>
#include <string>

#include "door/session/door_error.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/records.h"

namespace zobek {

DoorError find_waiting_messages(const DoorDir& dir, const std::string& caller_name,
                                bool janitor_mode, int32_t& name_position, bool& waiting,
                                FileFailure* failure = nullptr);
DoorError add_message_name(const DoorDir& dir, const std::string& name,
                           FileFailure* failure = nullptr);
DoorError clear_message_name(const DoorDir& dir, const std::string& caller_name,
                             int32_t name_position, FileFailure* failure = nullptr);
DoorError store_message(const DoorDir& dir, const MessageRecord& message,
                        FileFailure* failure = nullptr);
DoorError next_message(const DoorDir& dir, const std::string& caller_name, bool janitor_mode,
                       MessageRecord& message, int32_t& position, bool& found,
                       FileFailure* failure = nullptr);

}  // namespace zobek
