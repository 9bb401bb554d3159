// SPDX-License-Identifier: GPL-2.0-or-later
// What the text drop files (DOOR32.SYS, DOOR.SYS) must give whatever their
// bytes: the same caller with LF or CR LF line ends and whatever follows a
// ^Z, the same caller under either name choice but for the name, and
// values within the kit's bounds.
#pragma once

#include <string_view>

#include "door/kit/drop_file.h"
#include "door/kit/kit_config.h"

namespace zobek::fuzz {

using DropFileParser = bool (*)(std::string_view bytes, NameChoice name, DropFileCaller* caller);

void check_text_drop_file(const char* file, DropFileParser parse, std::string_view bytes);

}  // namespace zobek::fuzz
