// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/kit/colour_codes.h"

#include "shared/colour_code.h"

namespace zobek {

namespace {

// PC colour order 0 black .. 7 white; 8 and above bright (foreground) or
// blinking (background).
constexpr std::string_view kForeground[16] = {";30",   ";34",   ";32",   ";36",   ";31",   ";35",
                                              ";33",   "",      ";1;30", ";1;34", ";1;32", ";1;36",
                                              ";1;31", ";1;35", ";1;33", ";1"};
constexpr std::string_view kBackground[16] = {"",      ";44",   ";42",   ";46",   ";41",   ";45",
                                              ";43",   ";47",   ";5",    ";5;44", ";5;42", ";5;46",
                                              ";5;41", ";5;45", ";5;43", ";5;47"};

constexpr uint8_t kRemember = 0x00;
constexpr uint8_t kRestore = 0xFF;

}  // namespace

// The leading 0 resets bold and blink left by the colour before, which is why plain white on black
// needs no more. For 0x1E the low digit gives ";1;33" and the high one ";44": ESC "[0;1;33;44m".
std::string ansi_colour(uint8_t code) {
  std::string s = "\x1b[0";
  s += kForeground[code & 0x0F];
  s += kBackground[code >> 4];
  s += 'm';
  return s;
}

void ColourTranslator::translate(std::string_view text, bool ansi, std::string* out) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = text.find('@', pos);
    if (at == std::string_view::npos) {
      out->append(text.substr(pos));
      return;
    }
    out->append(text.substr(pos, at - pos));
    int code = colour_code_at(text, at);
    if (code < 0) {
      out->push_back('@');
      pos = at + 1;
      continue;
    }
    pos = at + 4;
    // Code 00 is taken as "remember", so black on black cannot be set.
    if (code == kRemember) {
      saved_ = current_;
      continue;
    }
    if (code != kRestore)
      current_ = static_cast<uint8_t>(code);
    else
      current_ = saved_;
    // The colour memory is kept up even without ANSI; only the output is left out.
    if (ansi) out->append(ansi_colour(current_));
  }
}

// In "$5 $WHITE$" the first pair encloses "5 ", which is no macro, so one "$" is copied and the
// search resumes right after it, finding WHITE. If two macros share a name, the later one wins.
std::string expand_macros(std::string_view text, std::initializer_list<Macro> macros) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('$', pos);
    if (open == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    size_t close = text.find('$', open + 1);
    const Macro* found = nullptr;
    if (close != std::string_view::npos) {
      std::string_view name = text.substr(open + 1, close - open - 1);
      for (const Macro& m : macros) {
        if (m.name == name) found = &m;
      }
    }
    if (found == nullptr) {
      // Not a macro: the "$" stays, and the closing one may open the next.
      out.push_back('$');
      pos = open + 1;
      continue;
    }
    out.append(found->value);
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

std::string expand_kit_macros(std::string_view text) {
  return expand_macros(text, {{"WHITE", "@X0F"}});
}

}  // namespace zobek
