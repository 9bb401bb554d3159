// SPDX-License-Identifier: GPL-2.0-or-later
// The notices that the caller's time is nearly up: at five minutes and at
// one minute before the time limit, one line across row 25, whatever screen
// the door shows. The notice goes up while the door waits for a key and
// stays for kNoticeMs of waiting; before the door sends anything, and when
// that time is over, the row, the cursor and the colours come back as they
// were, so a field the caller is typing in goes on where it stood.
#include <algorithm>
#include <string>

#include "door/kit/colour_codes.h"
#include "door/kit/kit.h"
#include "door/kit/kit_impl.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr int64_t kMinuteMs = 60 * 1000;
constexpr int64_t kNoticeMs = 10 * 1000;
constexpr int kNoticeRow = VirtualScreen::kHeight;
// Column 80 of the last row stays untouched: a character there would make
// the terminal scroll.
constexpr int kNoticeWidth = VirtualScreen::kWidth - 1;
constexpr uint8_t kNoticeColour = 0x4F;  // bright white on red

// When each notice is due, before the limit.
constexpr int64_t kNoticeLeadMs[] = {5 * kMinuteMs, 1 * kMinuteMs};

std::string notice_text(int64_t left_ms) {
  const int64_t minutes = std::max<int64_t>(1, (left_ms + kMinuteMs - 1) / kMinuteMs);
  return " Your time is nearly up: " + text_of_number(minutes) +
         (minutes == 1 ? " minute" : " minutes") + " left in this call.";
}

uint8_t colour_of(const Cell& c) {
  return static_cast<uint8_t>((c.blink ? 0x80 : 0) | (c.bg << 4) | (c.bright ? 0x08 : 0) | c.fg);
}

std::string cursor_to(int x, int y) {
  return "\x1b[" + text_of_number(y) + ";" + text_of_number(x) + "H";
}

}  // namespace

int64_t Kit::next_notice_ms() const {
  const Impl& m = *impl_;
  int64_t next = -1;
  if (m.limit_end_ms >= 0 && m.warnings_given < 2) {
    next = m.limit_end_ms - kNoticeLeadMs[m.warnings_given];
  }
  if (!m.notice.empty() && (next < 0 || m.notice_until_ms < next)) next = m.notice_until_ms;
  return next;
}

void Kit::give_time_notices() {
  Impl& m = *impl_;
  if (m.limit_end_ms < 0) return;
  const int64_t now = platform_.clock().now_ms();
  const int64_t left = m.limit_end_ms - now;
  // A call that starts with less than five minutes gets the one notice
  // that fits.
  int due = m.warnings_given;
  while (due < 2 && left <= kNoticeLeadMs[due]) ++due;
  if (due == m.warnings_given) return;
  m.warnings_given = due;
  if (m.notice_shown) hide_time_notice();
  m.notice = notice_text(left);
  m.notice_until_ms = now + kNoticeMs;
}

void Kit::tend_time_notice() {
  Impl& m = *impl_;
  if (m.notice.empty()) return;
  if (platform_.clock().now_ms() >= m.notice_until_ms) {
    hide_time_notice();
    m.notice.clear();
  } else if (!m.notice_shown) {
    show_time_notice();
  }
}

void Kit::show_time_notice() {
  Impl& m = *impl_;
  if (!ansi_) return;
  for (int x = 1; x <= VirtualScreen::kWidth; ++x) m.covered[x - 1] = screen_.cell(x, kNoticeRow);
  m.covered_x = screen_.where_x();
  m.covered_y = screen_.where_y();
  m.covered_pen = screen_.pen();
  std::string line = m.notice.substr(0, kNoticeWidth);
  line.resize(kNoticeWidth, ' ');
  m.drawing_notice = true;
  send(cursor_to(1, kNoticeRow) + ansi_colour(kNoticeColour) + line +
       cursor_to(m.covered_x, m.covered_y) + ansi_colour(colour_of(m.covered_pen)));
  m.drawing_notice = false;
  m.notice_shown = true;
  flush();
}

void Kit::hide_time_notice() {
  Impl& m = *impl_;
  if (!m.notice_shown) return;
  std::string row = cursor_to(1, kNoticeRow);
  int colour = -1;
  for (int x = 1; x <= kNoticeWidth; ++x) {
    const Cell& c = m.covered[x - 1];
    if (colour_of(c) != colour) {
      colour = colour_of(c);
      row += ansi_colour(static_cast<uint8_t>(colour));
    }
    row.push_back(static_cast<char>(c.ch == 0 ? ' ' : c.ch));
  }
  row += cursor_to(m.covered_x, m.covered_y) + ansi_colour(colour_of(m.covered_pen));
  m.drawing_notice = true;
  send(row);
  m.drawing_notice = false;
  m.notice_shown = false;
  flush();
}

}  // namespace zobek
