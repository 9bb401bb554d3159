// The kit configuration: the file named by the door's first argument, with
// how the caller is reached and the kit's own settings. A text file of
// "name = value" lines; "#" starts a comment; blank lines are ignored; every
// key is optional. docs/kit-config.md describes it for sysops.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

struct KitConfig {
  // How the caller is reached outside LOCAL mode (Platform::open_caller).
  std::string caller = "stdio";
  int caller_line = 0;  // the line that set it, 0 for the default
  // What detect_ansi finds in LOCAL mode.
  bool local_graphics = true;
  // Minutes without a key inside get_key before the session ends; 0: never.
  int keyboard_timeout = 10;
};

// Parses the file's text. False with *error naming the file, the line and
// what is wrong with it; *config then holds what was read before it.
bool parse_kit_config(std::string_view text, std::string_view file_name, KitConfig* config,
                      std::string* error);

}  // namespace zobek
