// SPDX-License-Identifier: GPL-2.0-or-later
// DOOR.SYS, the older common drop file: at least twenty text lines, of
// which the kit reads
//    4 node number           10 the caller's full name
//   19 minutes left          20 graphics: "GR" for ANSI
//   26 user record number   (where present)
//   36 alias                (where present)
// Line 14 holds the caller's password; it is never read.
#pragma once

#include <string_view>

#include "door/kit/drop_file.h"
#include "door/kit/kit_config.h"

namespace zobek {

// False for a file of fewer than twenty lines, a non-number in line 4 or
// 19, or a blank name. With NameChoice::kHandle the alias is the name when
// the file has one, else the full name.
bool parse_door_sys(std::string_view bytes, NameChoice name, DropFileCaller* caller);

}  // namespace zobek
