// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's input side: keys from the caller (or the local keyboard in
// LOCAL mode), the waits, ANSI detection, and the watch that ends the
// session on carrier loss, time limit and keyboard inactivity. Every wait
// runs on the platform's monotonic clock, so none of them ends early at
// midnight.
#include <algorithm>

#include "door/kit/kit.h"
#include "door/kit/kit_impl.h"
#include "door/kit/local_keys.h"

namespace zobek {

namespace {

constexpr int64_t kCarrierRecheckMs = 1000;
constexpr int64_t kAnsiAnswerMs = 6000;
constexpr int64_t kMinuteMs = 60 * 1000;
// Waits without a bound of their own are cut into slices of this length.
constexpr int64_t kWaitSliceMs = 60 * 1000;
constexpr uint8_t kEsc = 27;
// An ESC with nothing behind it for this long is the Escape key; a
// terminal sends the rest of a key's sequence at once.
constexpr int64_t kEscapePauseMs = 100;

// Keys beyond the type-ahead's bound push out the oldest ones.
void keep_latest_keys(std::deque<uint8_t>& keys) {
  if (keys.size() > kMaxTypeAhead) keys.erase(keys.begin(), keys.end() - kMaxTypeAhead);
}

}  // namespace

// An ESC that came last waits for its sequence: the read waits no longer
// than its pause, and a read that finds nothing once the pause is over
// makes it the Escape key. Bytes that were there already when the door
// came to read (it was busy) count as following at once.
LineStatus Kit::read_source(int64_t timeout_ms) {
  Impl& m = *impl_;
  Clock& clock = platform_.clock();
  const bool from_console = local_ && m.console != nullptr;
  const bool holds_escape =
      from_console ? m.local_keys.holds_escape() : m.caller_input.holds_escape();
  if (holds_escape) {
    timeout_ms = std::max(int64_t{0}, std::min(timeout_ms, m.escape_deadline_ms - clock.now_ms()));
  }
  std::string bytes;
  LineStatus status;
  if (from_console) {
    status = m.console->read_keys(&bytes, timeout_ms);
    if (m.console->keys_utf8()) {
      std::string cp437;
      m.local_utf8_input.feed(bytes, &cp437);
      bytes.swap(cp437);
    }
    m.local_keys.feed(bytes, &m.keys);
    keep_latest_keys(m.keys);
  } else if (!local_ && m.line != nullptr) {
    status = m.line->read(&bytes, timeout_ms);
    if (m.utf8) {
      std::string cp437;
      m.utf8_input.feed(bytes, &cp437);
      bytes.swap(cp437);
    }
    // A byte gives at most one key, so of a read far larger than the
    // type-ahead only the latest bytes can give keys that stay: the rest is
    // dropped undecoded. What is decoded goes in slices, so the queue never
    // holds much more than its bound.
    std::string_view fresh(bytes);
    if (fresh.size() > 2 * kMaxTypeAhead) {
      fresh.remove_prefix(fresh.size() - 2 * kMaxTypeAhead);
      m.keys.clear();
    }
    for (size_t at = 0; at < fresh.size(); at += kMaxTypeAhead) {
      m.caller_input.feed(fresh.substr(at, kMaxTypeAhead), &m.keys);
      keep_latest_keys(m.keys);
    }
  } else {
    // Nobody to listen to (the kit was not started): just let time pass.
    if (timeout_ms > 0) platform_.clock().sleep_ms(timeout_ms);
    return LineStatus::kTimeout;
  }
  const bool still_holds =
      from_console ? m.local_keys.holds_escape() : m.caller_input.holds_escape();
  if (!still_holds) {
    m.escape_deadline_ms = -1;
  } else if (!bytes.empty()) {
    m.escape_deadline_ms = clock.now_ms() + kEscapePauseMs;
  } else if (clock.now_ms() >= m.escape_deadline_ms) {
    if (from_console)
      m.local_keys.pause(&m.keys);
    else
      m.caller_input.pause(&m.keys);
    m.escape_deadline_ms = -1;
  }
  return status;
}

void Kit::read_input(int64_t timeout_ms) {
  if (read_source(timeout_ms) == LineStatus::kHangup) impl_->hangup_seen = true;
}

int64_t Kit::wait_limit(int64_t cap) {
  const int64_t now = platform_.clock().now_ms();
  const int64_t notice = next_notice_ms();
  if (notice >= 0) cap = std::clamp(notice - now, int64_t{0}, cap);
  const int64_t end = impl_->limit_end_ms;
  if (end < 0) return cap;
  return std::clamp(end - now, int64_t{0}, cap);
}

void Kit::end_session(std::string_view message) {
  send("\r\n");
  send(message);
  send("\r\n");
  flush();
  over_ = true;
  if (impl_->console == nullptr) platform_.diagnostic(message);
}

// A line that reported a hangup is given a second look a second later, so a
// glitch on the line does not end the call; a line that took no write (gone,
// or a caller who took nothing for the write bound) is gone.
void Kit::check_carrier() {
  Impl& m = *impl_;
  if (over_ || !(m.hangup_seen || m.write_failed)) return;
  platform_.clock().sleep_ms(kCarrierRecheckMs);
  bool lost = m.write_failed || read_source(0) == LineStatus::kHangup;
  m.hangup_seen = false;
  if (lost) {
    m.carrier_lost = true;
    m.out.clear();
    over_ = true;
    end_ = SessionEnd::kCarrierLost;
    screen_.feed("\r\n");
    local_display_line("Carrier Lost ...");
  }
}

void Kit::watch() {
  check_carrier();
  if (over_) return;
  if (impl_->limit_end_ms >= 0 && platform_.clock().now_ms() >= impl_->limit_end_ms) {
    end_ = SessionEnd::kTimeLimit;
    end_session("Time Limit Exceeded!");
    return;
  }
  give_time_notices();
  tend_time_notice();
}

bool Kit::line_lost() {
  Impl& m = *impl_;
  if (m.started && !m.carrier_lost) {
    read_input(0);
    check_carrier();
  }
  return m.carrier_lost;
}

void Kit::detect_ansi() {
  if (local_) {
    ansi_ = impl_->config.local_graphics;
    return;
  }
  Impl& m = *impl_;
  Clock& clock = platform_.clock();
  const int64_t end = clock.now_ms() + kAnsiAnswerMs;
  if (record_.graphics()) {
    ansi_ = true;
  } else {
    ask_for_ansi(end);
  }
  if (ansi_ && m.config.caller_charset == CallerCharset::kAuto) detect_utf8(end);
}

void Kit::ask_for_ansi(int64_t end) {
  Impl& m = *impl_;
  Clock& clock = platform_.clock();
  // Keys typed before the question are no answer to it.
  read_input(0);
  m.keys.clear();
  display("\r[ANSI detect]");
  send("\x1b[6n");
  flush();

  // The answer is a sequence (the cursor report); a "[" alone counts too,
  // from a terminal whose ESC went astray. ESC, digits and ";" are parts
  // of an answer still coming; anything else ends the wait.
  bool found = false;
  bool done = false;
  while (!done) {
    while (!m.keys.empty() && !done) {
      uint8_t k = m.keys.front();
      m.keys.pop_front();
      if (k == kNoCharacterKey) {
        found = true;
        done = true;
      } else if (k == '[') {
        found = true;
      } else if (k != kEsc && k != ';' && !(k >= '0' && k <= '9')) {
        done = true;
      }
    }
    if (done) break;
    watch();
    const int64_t now = clock.now_ms();
    if (over_ || now >= end) break;
    read_input(end - now);
  }
  // A report begun ("ESC [" and digits) but not finished in time.
  if (m.caller_input.in_sequence()) found = true;
  display("\r                 \r");
  if (found) {
    ansi_ = true;
    record_.set_graphics(true);
  }
}

// One two-byte UTF-8 character at column 1, then the cursor-position
// question: a UTF-8 terminal puts the cursor in column 2, a CP437 one
// shows two characters and answers column 3. The character goes to the
// caller only; the local screen never sees it. No answer, or another one,
// leaves the caller on CP437.
void Kit::detect_utf8(int64_t end) {
  Impl& m = *impl_;
  Clock& clock = platform_.clock();
  read_input(0);
  m.keys.clear();
  int row = 0, col = 0;
  m.caller_input.take_cursor_report(&row, &col);  // the ANSI detection's
  flush();
  if (m.line == nullptr || m.carrier_lost) return;
  if (!m.line->write("\r\xc3\xa9\x1b[6n")) m.write_failed = true;

  bool utf8 = false;
  bool done = false;
  while (!done) {
    while (!m.keys.empty() && !done) {
      uint8_t k = m.keys.front();
      m.keys.pop_front();
      if (k == kNoCharacterKey) {
        // Another sequence (the rest of an unfinished one cut short by the
        // answer) is no answer; the report may still follow.
        if (m.caller_input.take_cursor_report(&row, &col)) {
          utf8 = col == 2;
          done = true;
        }
      } else if (!(k == kEsc || k == '[' || k == ';' || (k >= '0' && k <= '9'))) {
        done = true;
      }
    }
    if (done) break;
    watch();
    const int64_t now = clock.now_ms();
    if (over_ || now >= end) break;
    read_input(end - now);
  }
  send("\r  \r");
  m.utf8 = utf8;
  flush();
}

bool Kit::key_ready() {
  flush();
  watch();
  if (over_) return true;
  Impl& m = *impl_;
  if (!m.keys.empty()) return true;
  read_input(0);
  return m.hangup_seen || !m.keys.empty();
}

uint8_t Kit::get_key() {
  flush();
  Impl& m = *impl_;
  Clock& clock = platform_.clock();
  const int64_t idle_ms = m.config.keyboard_timeout * kMinuteMs;
  const int64_t idle_end = clock.now_ms() + idle_ms;
  for (;;) {
    watch();
    if (over_) return kSessionOverKey;
    if (!m.keys.empty()) {
      uint8_t k = m.keys.front();
      m.keys.pop_front();
      return k;
    }
    int64_t cap = kWaitSliceMs;
    if (idle_ms > 0) {
      const int64_t now = clock.now_ms();
      if (now >= idle_end) {
        end_ = SessionEnd::kKeyboardTimeout;
        end_session("Keyboard Time Expired!");
        return kSessionOverKey;
      }
      cap = idle_end - now;
    }
    read_input(wait_limit(cap));
  }
}

uint8_t Kit::get_key_timed(int32_t ms) {
  flush();
  Clock& clock = platform_.clock();
  const int64_t end = clock.now_ms() + std::max(ms, int32_t{0});
  for (;;) {
    if (key_ready()) return get_key();
    const int64_t now = clock.now_ms();
    if (now >= end) return kKitKey;
    read_input(wait_limit(end - now));
  }
}

void Kit::delay_ms(int32_t ms) {
  flush();
  if (ms > 0) platform_.clock().sleep_ms(ms);
}

}  // namespace zobek
