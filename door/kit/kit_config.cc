// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/kit_config.h"

#include "shared/setting_lines.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr int kMaxKeyboardTimeout = 1440;
// How much of a wrong name or value an error quotes.
constexpr size_t kMaxQuoted = 16;
constexpr int kMaxSocket = 65535;

std::string lower(std::string s) {
  for (char& c : s) {
    // Only ASCII letters change, whatever the locale; bytes above 127 stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string quoted(std::string_view text) { return config_excerpt(text); }

bool parse_yes_no(const std::string& value, bool* out) {
  std::string v = lower(value);
  if (v == "yes")
    *out = true;
  else if (v == "no")
    *out = false;
  else
    return false;
  return true;
}

// Takes digits only, so a sign or an inner blank is refused. Five digits keep n at 99999 or less,
// so it cannot overflow, but a larger max would need a longer limit. With max 1440, "01440"
// passes, "1441" fails the range and "001440" is too long.
bool parse_number(const std::string& value, int max, int* out) {
  if (value.empty() || value.size() > 5) return false;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > max) return false;
  *out = n;
  return true;
}

template <typename T>
struct Choice {
  // Must be lower case: parse_choice lowers the typed value but not this word.
  const char* word;
  T value;
};

template <typename T, size_t N>
bool parse_choice(const std::string& value, const Choice<T> (&choices)[N], T* out) {
  const std::string v = lower(value);
  for (const Choice<T>& c : choices) {
    if (v == c.word) {
      *out = c.value;
      return true;
    }
  }
  return false;
}

constexpr Choice<DropFileKind> kDropFiles[] = {{"pcboard", DropFileKind::kPcboard},
                                               {"door32", DropFileKind::kDoor32},
                                               {"doorsys", DropFileKind::kDoorSys},
                                               {"auto", DropFileKind::kAuto}};
constexpr Choice<NameChoice> kNames[] = {{"real_name", NameChoice::kRealName},
                                         {"handle", NameChoice::kHandle}};
constexpr Choice<ListOrder> kListOrders[] = {{"file", ListOrder::kFileOrder},
                                             {"newest", ListOrder::kNewestFirst}};
constexpr Choice<CallerCharset> kCharsets[] = {{"cp437", CallerCharset::kCp437},
                                               {"utf8", CallerCharset::kUtf8},
                                               {"auto", CallerCharset::kAuto}};

}  // namespace

// Printable ASCII only, so that no control byte reaches the board's log,
// and at most kMaxQuoted characters.
std::string config_excerpt(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < kMaxQuoted) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    // Stops here instead of skipping the byte, so "ab", a tab and "cd" are quoted as "ab...".
    if (c < 32 || c > 126) break;
    out.push_back(static_cast<char>(c));
    ++i;
  }
  // True after either stop: 16 printable characters are shown whole, while 17 show the first 16
  // and the dots.
  if (i < text.size()) out += "...";
  return "\"" + out + "\"";
}

bool parse_kit_config(std::string_view text, std::string_view file_name, KitConfig* config,
                      std::string* error) {
  for (const SettingLine& line : setting_lines(text)) {
    const int line_no = line.number;
    auto fail = [&](const std::string& what) {
      *error = "Kit configuration " + std::string(file_name) + ", line " + text_of_number(line_no) +
               ": " + what;
      return false;
    };
    if (!line.has_value) {
      return fail("expected \"name = value\", found " + quoted(line.content));
    }
    const std::string& typed_name = line.name;
    std::string name = lower(typed_name);
    const std::string& value = line.value;

    if (name == "caller") {
      // Checked here, with its line, before the drop file is read: a
      // misspelt kind must not wait for a caller to be found out.
      const std::string kind = lower(value);
      if (kind != "stdio" && kind != "socket") {
        return fail("caller must be stdio or socket, not " + quoted(value));
      }
      config->caller = kind;
      config->caller_line = line_no;
    } else if (name == "socket") {
      if (!parse_number(value, kMaxSocket, &config->socket)) {
        return fail("socket must be a handle number, not " + quoted(value));
      }
    } else if (name == "drop_file") {
      if (!parse_choice(value, kDropFiles, &config->drop_file)) {
        return fail("drop_file must be pcboard, door32, doorsys or auto, not " + quoted(value));
      }
    } else if (name == "caller_name") {
      if (!parse_choice(value, kNames, &config->caller_name)) {
        return fail("caller_name must be real_name or handle, not " + quoted(value));
      }
    } else if (name == "caller_charset") {
      if (!parse_choice(value, kCharsets, &config->caller_charset)) {
        return fail("caller_charset must be cp437, utf8 or auto, not " + quoted(value));
      }
    } else if (name == "local_graphics") {
      if (!parse_yes_no(value, &config->local_graphics)) {
        return fail("local_graphics must be yes or no, not " + quoted(value));
      }
    } else if (name == "cp437_letters") {
      if (!parse_yes_no(value, &config->cp437_letters)) {
        return fail("cp437_letters must be yes or no, not " + quoted(value));
      }
    } else if (name == "keyboard_timeout") {
      if (!parse_number(value, kMaxKeyboardTimeout, &config->keyboard_timeout)) {
        return fail("keyboard_timeout must be minutes from 0 to 1440, not " + quoted(value));
      }
    } else if (name == "date_format") {
      if (!parse_date_format(value, &config->date_format)) {
        return fail("date_format must be mdy, dmy or ymd, not " + quoted(value));
      }
    } else if (name == "list_order") {
      if (!parse_choice(value, kListOrders, &config->list_order)) {
        return fail("list_order must be file or newest, not " + quoted(value));
      }
    } else if (name == "log_file") {
      if (value.empty()) return fail("log_file needs a file name, or none");
      config->log_file = lower(value) == kNoDoorLog ? kNoDoorLog : value;
    } else {
      return fail("unknown key " + quoted(typed_name));
    }
  }
  return true;
}

}  // namespace zobek
