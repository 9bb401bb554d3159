// SPDX-License-Identifier: GPL-2.0-or-later
// The board's date format for the utility's web pages and network messages:
// the date_format line of the door's kit configuration (docs/kit-config.md),
// so that the board reads its dates one way everywhere. The utility reads
// no other key of that file and judges no other line.
#pragma once

#include <string>

#include "shared/date_format.h"
#include "shared/door_dir.h"

namespace zobek {

// The kit configuration the utility looks in unless --kit-config names
// another: the name zobekutl --new-door and the sample give it.
inline constexpr const char* kDefaultKitConfig = "zobek.cfg";

// Reads `file` (a relative path in the door directory) for its date_format
// line (the last one counts): *format is mdy when the file or the line is
// not there. False, with *error naming the file, the line and the value,
// when the value is none of mdy, dmy and ymd, or when the file is there but
// cannot be read.
bool read_kit_date_format(const DoorDir& dir, const std::string& file, DateFormat* format,
                          std::string* error);

// The same on the file's text; `file` names it in the error.
bool parse_kit_date_format(std::string_view text, const std::string& file, DateFormat* format,
                           std::string* error);

}  // namespace zobek
