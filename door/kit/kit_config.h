// SPDX-License-Identifier: GPL-2.0-or-later
// The kit configuration: the file named by the door's first argument, with
// how the caller is reached and the kit's own settings. A text file of
// "name = value" lines; "#" starts a comment; blank lines are ignored; every
// key is optional. docs/kit-config.md describes it for sysops.
#pragma once

#include <string>
#include <string_view>

#include "shared/date_format.h"

namespace zobek {

inline constexpr const char* kDefaultDoorLog = "ZOBEK.LOG";
inline constexpr const char* kNoDoorLog = "none";

// Which file tells the kit who the caller is.
enum class DropFileKind { kPcboard, kDoor32, kDoorSys, kAuto };
// Which name of DOOR32.SYS or DOOR.SYS becomes the caller's name.
enum class NameChoice { kRealName, kHandle };
// In which order the lists of ads show a category's ads: as they stand in
// its file (oldest first) or newest first.
enum class ListOrder { kFileOrder, kNewestFirst };
// The character set of the caller's terminal.
enum class CallerCharset { kCp437, kUtf8, kAuto };

struct KitConfig {
  // How the caller is reached outside LOCAL mode (Platform::open_caller).
  std::string caller = "stdio";
  int caller_line = 0;  // the line that set it, 0 for the default
  // The socket for caller = socket when DOOR32.SYS does not name it; -1:
  // not set.
  int socket = -1;
  DropFileKind drop_file = DropFileKind::kPcboard;
  NameChoice caller_name = NameChoice::kRealName;
  CallerCharset caller_charset = CallerCharset::kCp437;
  // What detect_ansi finds in LOCAL mode.
  bool local_graphics = true;
  // The door's fields take the CP437 letters and signs besides printable
  // ASCII (shared/cp437_letters.h); off, only the blank to "}".
  bool cp437_letters = true;
  // Minutes without a key inside get_key before the session ends; 0: never.
  int keyboard_timeout = 10;
  // The sysop's log: a path (a relative one in the door directory), or
  // kNoDoorLog for none.
  std::string log_file = kDefaultDoorLog;
  // How the door shows and asks for dates (the utility's web pages and
  // network messages follow it too).
  DateFormat date_format = DateFormat::kMdy;
  ListOrder list_order = ListOrder::kFileOrder;
};

// Parses the file's text. False with *error naming the file, the line and
// what is wrong with it; *config then holds what was read before it. The
// error quotes at most a short printable start of a value, so that a wrong
// file given as the configuration (a drop file with a password in it) does
// not end up in the board's log.
// A value of the file as a message may quote it: in double quotes, at most
// a short printable start of it, "..." marking what was left out.
std::string config_excerpt(std::string_view text);

bool parse_kit_config(std::string_view text, std::string_view file_name, KitConfig* config,
                      std::string* error);

}  // namespace zobek
