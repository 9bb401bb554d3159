// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

#include "shared/text.h"

namespace zobek::fuzz {

std::string shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // The backslash is escaped as well (\x5C), so a \xNN in a message stands for a byte and not
    // for those four characters.
    if (b >= 32 && b < 127 && b != '\\') {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

void fail(const char* file, int line, const char* condition, const std::string& what) {
  std::fprintf(stderr, "\n%s:%d: property broken: %s\n%s\n", file, line, condition, what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  // The search resumes behind the hit in the source text, so what was put in is not searched again
  // and "\n" to "\r\n" ends.
  for (size_t hit; (hit = text.find(from, at)) != std::string_view::npos; at = hit + from.size()) {
    out.append(text.substr(at, hit - at));
    out.append(to);
  }
  out.append(text.substr(at));
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  upper_case(out);
  return out;
}

bool digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace zobek::fuzz
