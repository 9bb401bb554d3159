/*
 * Checks a board address in two steps, first its scheme and then each of its bytes, and answers
 * with the first problem found.
 */
#include "utility/web/board_url.h"

#include <array>

namespace zobek {

std::string board_url_problem(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kSchemes = {"telnet://", "ssh://", "http://",
                                                               "https://"};
  bool known = false;
  for (std::string_view scheme : kSchemes) {
    if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) known = true;
  }
  if (!known) {
    return "the board's address must start with telnet://, ssh://, http:// or https:// and name "
           "the board";
  }
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 32 || b >= 127 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
        c == '`') {
      return "the board's address may hold no blanks, quotes, angle brackets, backslashes or "
             "characters outside ASCII";
    }
  }
  return "";
}

}  // namespace zobek
