#include "utility/common/kit_dates.h"

#include <string_view>

#include "shared/text.h"

namespace zobek {

namespace {

std::string trimmed(std::string_view s) {
  std::string t(s);
  trim_left(t);
  trim_right(t);
  return t;
}

}  // namespace

bool read_kit_date_format(const DoorDir& dir, const std::string& file, DateFormat* format,
                          std::string* error) {
  *format = DateFormat::kMdy;
  // A relative path is taken in the door directory.
  const std::string path = !file.empty() && file[0] == '/' ? file : dir.root() + "/" + file;
  const size_t slash = path.rfind('/');
  const DoorDir folder(path.substr(0, slash == 0 ? 1 : slash), &dir.fs());
  const std::string name = path.substr(slash + 1);
  std::string text;
  FileFailure failure;
  if (name.empty() || !folder.exists(name)) return true;
  if (!folder.read_all(name, &text, &failure)) {
    *error = "The kit configuration cannot be read: " + failure.text();
    return false;
  }
  return parse_kit_date_format(text, file, format, error);
}

bool parse_kit_date_format(std::string_view text, const std::string& file, DateFormat* format,
                           std::string* error) {
  *format = DateFormat::kMdy;
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!same_ignoring_case(trimmed(line.substr(0, eq)), "date_format")) continue;
    const std::string value = trimmed(line.substr(eq + 1));
    if (!parse_date_format(value, format)) {
      std::string shown;
      for (char c : value.substr(0, 16)) shown += (c >= 32 && c < 127) ? c : '?';
      *error = "Kit configuration " + file + ", line " + text_of_number(line_no) +
               ": date_format must be mdy, dmy or ymd, not \"" + shown + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace zobek
