// SPDX-License-Identifier: GPL-2.0-or-later
// DOOR32.SYS, the drop file of today's telnet boards: eleven text lines.
//    1 comm type: 0 local, 1 serial, 2 telnet   2 comm or socket handle
//    3 baud rate      4 BBS name       5 user record number
//    6 real name      7 handle         8 security level
//    9 minutes left  10 emulation: 0 ASCII, 1 ANSI, 2 Avatar, 3 RIP,
//                       4 Max graphics
//   11 node number
// Emulations 1, 3 and 4 include ANSI; for 0 and 2 the kit still asks the
// terminal.
#pragma once

#include <string_view>

#include "door/kit/drop_file.h"
#include "door/kit/kit_config.h"

namespace zobek {

// False for a short file, a non-number where a number belongs or a blank
// chosen name; *caller then holds what was read (user_record among it).
bool parse_door32_sys(std::string_view bytes, NameChoice name, DropFileCaller* caller);

}  // namespace zobek
