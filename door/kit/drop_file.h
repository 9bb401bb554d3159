// SPDX-License-Identifier: GPL-2.0-or-later
// What the kit takes from the drop file a board writes for the door
// (PCBOARD.SYS is read by SessionRecord; DOOR32.SYS and DOOR.SYS by the
// readers of door32_sys.h and door_sys.h), and the line helpers those two
// text formats share. Neither text file is written back: boards do not read
// them after the door.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "door/kit/kit_config.h"

namespace zobek {

struct DropFileCaller {
  std::string name;      // the caller's name, cleaned by drop_file_name
  int minutes_left = 0;  // taken into 1..1440, as from PCBOARD.SYS
  bool ansi = false;
  int node = 0;
  int user_record = 0;  // for the kit's message when the file is refused
  // DOOR32.SYS only: 0 local, 1 serial, 2 telnet; and the comm or socket
  // handle.
  int comm_type = -1;
  int handle = -1;
};

// The file's lines, ended by LF or CR LF (a last line without an end
// counts); a ^Z ends the file.
std::vector<std::string_view> drop_file_lines(std::string_view bytes);
// A decimal number with an optional sign, blanks around it allowed; false
// for anything else or more than nine digits.
bool drop_file_number(std::string_view line, int* out);
// A text field with blanks and control bytes cut from both ends.
std::string drop_file_text(std::string_view line);
// A name field as the door keeps it: control bytes and escape sequences
// dropped whole, then blanks cut from both ends (clean_caller_name).
std::string drop_file_name(std::string_view line);
// Minutes left as the kit uses them: 1..1440.
int clamp_minutes(int minutes);

}  // namespace zobek
