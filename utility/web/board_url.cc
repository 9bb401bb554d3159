// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/board_url.h"

#include <initializer_list>

namespace zobek {

namespace {

bool has_scheme(std::string_view url, std::initializer_list<std::string_view> schemes) {
  for (std::string_view scheme : schemes) {
    if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
  }
  return false;
}

std::string character_problem(std::string_view url) {
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 32 || b >= 127 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
        c == '`') {
      return "the address may hold no blanks, quotes, angle brackets, backslashes or "
             "characters outside ASCII";
    }
  }
  return "";
}

}  // namespace

std::string board_url_problem(std::string_view url) {
  if (!has_scheme(url, {"telnet://", "ssh://", "http://", "https://"})) {
    return "the board's address must start with telnet://, ssh://, http:// or https:// and name "
           "the board";
  }
  return character_problem(url);
}

std::string web_url_problem(std::string_view url) {
  if (!has_scheme(url, {"http://", "https://"})) {
    return "the address must start with http:// or https:// and name the host";
  }
  return character_problem(url);
}

std::string language_tag_problem(std::string_view tag) {
  bool fit = !tag.empty() && tag.size() <= 35 &&
             ((tag[0] >= 'a' && tag[0] <= 'z') || (tag[0] >= 'A' && tag[0] <= 'Z'));
  for (char c : tag) {
    fit = fit && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-');
  }
  return fit ? "" : "the language must be a tag such as en or de-CH";
}

}  // namespace zobek
