#include "door/kit/kit_config.h"

#include "shared/text.h"

namespace zobek {

namespace {

constexpr int kMaxKeyboardTimeout = 1440;

std::string trimmed(std::string_view s) {
  std::string t(s);
  trim_left(t);
  trim_right(t);
  return t;
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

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

bool parse_minutes(const std::string& value, int* out) {
  if (value.empty() || value.size() > 4) return false;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > kMaxKeyboardTimeout) return false;
  *out = n;
  return true;
}

}  // namespace

bool parse_kit_config(std::string_view text, std::string_view file_name, KitConfig* config,
                      std::string* error) {
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;

    size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    std::string content = trimmed(line);
    if (content.empty()) continue;

    auto fail = [&](const std::string& what) {
      *error = "Kit configuration " + std::string(file_name) + ", line " + text_of_number(line_no) +
               ": " + what;
      return false;
    };
    size_t eq = content.find('=');
    if (eq == std::string::npos)
      return fail("expected \"name = value\", found \"" + content + "\"");
    std::string typed_name = trimmed(std::string_view(content).substr(0, eq));
    std::string name = lower(typed_name);
    std::string value = trimmed(std::string_view(content).substr(eq + 1));

    if (name == "caller") {
      if (value.empty()) return fail("caller needs a value, such as stdio");
      config->caller = value;
      config->caller_line = line_no;
    } else if (name == "local_graphics") {
      if (!parse_yes_no(value, &config->local_graphics)) {
        return fail("local_graphics must be yes or no, not \"" + value + "\"");
      }
    } else if (name == "keyboard_timeout") {
      if (!parse_minutes(value, &config->keyboard_timeout)) {
        return fail("keyboard_timeout must be minutes from 0 to 1440, not \"" + value + "\"");
      }
    } else {
      return fail("unknown key \"" + typed_name + "\"");
    }
  }
  return true;
}

}  // namespace zobek
