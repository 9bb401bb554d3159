// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's output: texts with and without colour codes, cursor moves,
// screen files, the local screen, and the buffer that carries it all to the
// caller in one write per flush.
#include <algorithm>

#include "door/kit/colour_codes.h"
#include "door/kit/kit.h"
#include "door/kit/kit_impl.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr char kBel = '\a';
constexpr char kEndOfFile = 0x1A;  // ^Z; SAUCE metadata often follows it
constexpr size_t kMaxScreenFileName = 50;

// The sysop's diagnostics take one plain line: no control bytes.
std::string plain_line(std::string_view text) {
  std::string line;
  for (char c : text) {
    if (static_cast<uint8_t>(c) >= 32) line.push_back(c);
  }
  return line;
}

}  // namespace

void Kit::send(std::string_view bytes) {
  Impl& m = *impl_;
  // The door draws on the screen as it left it.
  if (m.notice_shown && !m.drawing_notice) hide_time_notice();
  screen_.feed(bytes);
  if (m.line == nullptr || m.carrier_lost) return;
  if (m.utf8)
    m.out += utf8_of_cp437(bytes);
  else
    m.out.append(bytes);
  if (m.out.size() >= kMaxPendingOutput) flush();
}

void Kit::send_text(std::string_view text) {
  if (!text.empty() && text[0] == kBel && record_.caller_alarm() == " 0" &&
      record_.page_bell() == " 0") {
    text.remove_prefix(1);
  }
  send(text);
}

void Kit::flush() {
  Impl& m = *impl_;
  if (!m.out.empty()) {
    if (m.line != nullptr && !m.write_failed && !m.carrier_lost && !m.line->write(m.out)) {
      m.write_failed = true;
    }
    m.out.clear();
  }
  if (m.console != nullptr && record_.display() == "-1" && screen_.version() != m.shown_version) {
    m.console->show(screen_);
    m.shown_version = screen_.version();
  }
}

void Kit::display(std::string_view text) { send_text(text); }

void Kit::bell() { send(std::string_view(&kBel, 1)); }

void Kit::display_macros(std::string_view text) {
  if (text.find_first_of("$@") == std::string_view::npos) {
    send_text(text);
    return;
  }
  std::string translated;
  impl_->colours.translate(expand_kit_macros(text), ansi_, &translated);
  send_text(translated);
}

void Kit::goto_xy(int x, int y) {
  x = std::clamp(x, 0, 255);
  y = std::clamp(y, 0, 255);
  send("\x1b[" + text_of_number(y) + ";" + text_of_number(x) + "f");
}

void Kit::clear_screen() { send("\x1b[2J"); }

// Variants in the order they are preferred: the language's graphics file,
// the language's file, the graphics file ("ADM.SCRG" for "ADM.SCR"), the
// name itself. The language extension goes at the end of the whole name
// ("ADM.SCR.FRE", "ADM.SCRG.FRE"). A name that is in none of them shows
// nothing.
bool Kit::read_screen_file(std::string_view name, std::string* bytes) const {
  std::string base(name.substr(0, std::min(name.size(), kMaxScreenFileName)));
  if (base.empty()) return false;
  const std::string lang = record_.language();
  std::vector<std::string> candidates;
  if (!lang.empty()) {
    if (ansi_) candidates.push_back(base + "G" + lang);
    candidates.push_back(base + lang);
  }
  if (ansi_) candidates.push_back(base + "G");
  candidates.push_back(base);
  for (const std::string& candidate : candidates) {
    if (door_dir_.read_all(candidate, bytes)) return true;
  }
  return false;
}

void Kit::display_file(std::string_view name) {
  std::string bytes;
  if (!read_screen_file(name, &bytes)) return;
  size_t eof = bytes.find(kEndOfFile);
  if (eof != std::string::npos) bytes.resize(eof);
  std::string translated;
  impl_->colours.translate(bytes, ansi_, &translated);
  send_text(translated);
}

void Kit::local_goto_xy(int x, int y) { screen_.move_to(std::max(1, x), std::max(1, y)); }

void Kit::local_clear_screen() { screen_.clear(); }

void Kit::local_display_line(std::string_view text) {
  screen_.feed(text);
  screen_.feed("\r\n");
  Impl& m = *impl_;
  if (m.console != nullptr) {
    m.console->show(screen_);
    m.shown_version = screen_.version();
  } else {
    platform_.diagnostic(plain_line(text));
  }
}

}  // namespace zobek
