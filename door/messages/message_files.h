// MESS.DAT and its index of names with unread mail MESSNAME.DAT, as the door
// uses them. Each operation opens, works and closes; it leaves error_number
// at 0 on success and sets 5 (MESS.DAT) or 6 (MESSNAME.DAT) on failure.
#pragma once

#include <cstdint>
#include <string>

#include "shared/door_dir.h"
#include "shared/records.h"

namespace zobek {

bool find_waiting_messages(const DoorDir& dir, const std::string& caller_name, bool janitor_mode,
                           int32_t& name_position, uint8_t& error_number);
void add_message_name(const DoorDir& dir, const std::string& name, uint8_t& error_number);
void clear_message_name(const DoorDir& dir, const std::string& caller_name,
                        int32_t name_position, uint8_t& error_number);
void store_message(const DoorDir& dir, MessageRecord message, uint8_t& error_number);
void next_message(const DoorDir& dir, const std::string& caller_name, bool janitor_mode,
                  MessageRecord& message, int32_t& position, bool& found,
                  uint8_t& error_number);

}  // namespace zobek
