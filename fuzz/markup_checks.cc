// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/markup_checks.h"

#include <cstdint>

#include "fuzz/fuzz_check.h"

namespace zobek::fuzz {
namespace {

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the character reference at text[at] ("&amp;", "&#60;",
// "&#x3C;"), 0 when there is none.
size_t reference_at(std::string_view text, size_t at) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool is_hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (is_hex) ++i;
    const size_t from = i;
    while (i < text.size() && (is_hex ? hex(text[i]) : digit(text[i]))) ++i;
    // "&#;" and "&#x;" have no digits and are no reference.
    if (i == from) return 0;
  } else {
    const size_t from = i;
    while (i < text.size() && (letter(text[i]) || digit(text[i]))) ++i;
    if (i == from) return 0;
  }
  // The length takes in both the "&" and the ";": for "&amp;" at 0, i stops at 4 and the result is
  // 5. The name is not looked up, so "&foo;" passes as well.
  return i < text.size() && text[i] == ';' ? i + 1 - at : 0;
}

// A recursive-descent recogniser that builds nothing. The methods share the cursor i_: on success
// it stands just behind what was read. After a failure its place means nothing, because false goes
// straight up to whole() and no other reading is tried.
class Json {
 public:
  explicit Json(std::string_view t) : t_(t) {}
  bool whole() {
    space();
    if (!value(0)) return false;
    space();
    // Anything left over makes the text invalid, as in "1 2".
    return i_ == t_.size();
  }

 private:
  void space() {
    while (i_ < t_.size() &&
           (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) {
      ++i_;
    }
  }
  bool eat(char c) {
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    const size_t start = i_;
    while (i_ < t_.size() && t_[i_] != '"') {
      const auto c = static_cast<uint8_t>(t_[i_]);
      if (c < 0x20) return false;
      if (c == '\\') {
        ++i_;
        if (i_ >= t_.size()) return false;
        const char e = t_[i_];
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k) {
            if (i_ + k >= t_.size() || !hex(t_[i_ + k])) return false;
          }
          i_ += 4;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
      ++i_;
    }
    if (!valid_utf8(t_.substr(start, i_ - start))) return false;
    return eat('"');
  }
  bool number() {
    eat('-');
    // A leading zero stands alone: of "01" only the 0 is read, and the caller then fails on the 1.
    if (eat('0')) {
    } else if (i_ < t_.size() && digit(t_[i_])) {
      while (i_ < t_.size() && digit(t_[i_])) ++i_;
    } else {
      return false;
    }
    if (eat('.')) {
      if (i_ >= t_.size() || !digit(t_[i_])) return false;
      while (i_ < t_.size() && digit(t_[i_])) ++i_;
    }
    if (eat('e') || eat('E')) {
      if (!eat('+')) eat('-');
      if (i_ >= t_.size() || !digit(t_[i_])) return false;
      while (i_ < t_.size() && digit(t_[i_])) ++i_;
    }
    return true;
  }
  bool value(int depth) {
    // The limit bounds the recursion, so a long run of "[" cannot exhaust the stack. Deeper
    // nesting is reported as invalid.
    if (depth > 64 || i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') {
      ++i_;
      space();
      // The empty object is settled before the loop, so a comma must be followed by another
      // member: {"a":1,} fails in string().
      if (eat('}')) return true;
      do {
        space();
        if (!string()) return false;
        space();
        if (!eat(':')) return false;
        space();
        if (!value(depth + 1)) return false;
        space();
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++i_;
      space();
      if (eat(']')) return true;
      do {
        space();
        if (!value(depth + 1)) return false;
        space();
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') return string();
    if (c == 't') return word("true");
    if (c == 'f') return word("false");
    if (c == 'n') return word("null");
    return number();
  }

  std::string_view t_;
  size_t i_ = 0;
};

}  // namespace

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
      cp = b & 0x07;
    } else {
      // Continuation bytes without a lead end up here, as do C0 and C1, which could only start
      // overlong forms, and F5 to FF.
      return false;
    }
    // i + n is the index of the last continuation byte, so a lone C3 at the end is refused before
    // the loop reads past the text.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<uint8_t>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms (E0 9F BF is 0x7FF), surrogates (ED A0 80 is 0xD800) and values past
    // the last code point (F4 90 80 80 is 0x110000). Two-byte forms need no test, as C2 already
    // starts at 0x80.
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

void check_markup(const std::string& name, std::string_view page) {
  FUZZ_CHECK(valid_utf8(page), name + ": not UTF-8");
  for (size_t i = 0; i < page.size(); ++i) {
    const auto c = static_cast<uint8_t>(page[i]);
    auto around = [&] {
      return name + " at " + std::to_string(i) + ": \"" +
             shown(page.substr(i < 30 ? 0 : i - 30, 60)) + "\"";
    };
    FUZZ_CHECK(c >= 0x20 || c == '\t' || c == '\n' || c == '\r', "a control byte in " + around());
    FUZZ_CHECK(c != 0x7F, "DEL in " + around());
    if (c == '<') {
      // A "<" as the last byte gets '\0' here and so fails as a bare one.
      const char next = i + 1 < page.size() ? page[i + 1] : '\0';
      FUZZ_CHECK(letter(next) || next == '/' || next == '!' || next == '?',
                 "a bare < in " + around());
    } else if (c == '&') {
      FUZZ_CHECK(reference_at(page, i) > 0, "a bare & in " + around());
    }
  }
}

void check_escaped_text(std::string_view text) {
  check_markup("text", text);
  for (char c : text) {
    FUZZ_CHECK(c != '<' && c != '>' && c != '"' && c != '\'', "markup in \"" + shown(text) + "\"");
  }
}

bool valid_json(std::string_view text) { return Json(text).whole(); }

}  // namespace zobek::fuzz
