// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/fake_platform.h"

#include <algorithm>

#include "shared/civil_date.h"
#include "tests/harness/telnet_peer.h"

namespace zobek::test {

namespace {

// That is 21,600,000 ms, added up over the reads made after the script has run out: with a
// time-out of 30,000 ms the 720th such read reports the hang-up.
constexpr int64_t kSilenceBeforeHangupMs = int64_t{6} * 60 * 60 * 1000;

// Forwards to the platform's scripted caller, which outlives it.
class CallerLine : public Transport {
 public:
  explicit CallerLine(ScriptedLine& line) : line_(line) {}
  LineStatus read(std::string* out, int64_t timeout_ms) override {
    return line_.read(out, timeout_ms);
  }
  bool write(std::string_view bytes) override { return line_.write(bytes); }

 private:
  ScriptedLine& line_;
};

}  // namespace

// on_sleep runs before the clock moves, so it sees the time at which the pause begins. A pause of
// zero or less is dropped whole, callback included.
void FakeClock::sleep_ms(int64_t ms) {
  if (ms <= 0) return;
  if (on_sleep) on_sleep(ms);
  now_ += ms;
  slept_ms += ms;
}

WallTime FakeClock::wall_time() {
  WallTime t = start;
  int64_t seconds = t.second + int64_t{t.minute} * 60 + int64_t{t.hour} * 3600 + now_ / 1000;
  int64_t days = seconds / 86400;
  seconds %= 86400;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  t.millisecond = static_cast<int>((start.millisecond + now_) % 1000);
  for (; days > 0; --days) {
    if (++t.date.day > days_in_month(t.date.year, t.date.month)) {
      t.date.day = 1;
      if (++t.date.month > 12) {
        t.date.month = 1;
        ++t.date.year;
      }
    }
  }
  return t;
}

ScriptedLine& ScriptedLine::key(std::string_view bytes) {
  steps_.push_back(Step{Step::kKey, std::string(bytes)});
  return *this;
}

ScriptedLine& ScriptedLine::type(std::string_view text) {
  for (char c : text) key(std::string_view(&c, 1));
  return *this;
}

ScriptedLine& ScriptedLine::type_ahead(std::string_view bytes) {
  if (steps_.empty()) {
    ahead_.append(bytes);
    return *this;
  }
  steps_.push_back(Step{Step::kAhead, std::string(bytes)});
  return *this;
}

ScriptedLine& ScriptedLine::wait(int64_t ms) {
  // A negative wait would make read() turn the clock back, so it is not queued.
  if (ms > 0) steps_.push_back(Step{Step::kWait, "", ms});
  return *this;
}

ScriptedLine& ScriptedLine::hang_up() {
  steps_.push_back(Step{Step::kHangup});
  return *this;
}

ScriptedLine& ScriptedLine::stop_reading() {
  steps_.push_back(Step{Step::kStopReading});
  return *this;
}

// The screen is written when the step runs, so *into must still exist then.
ScriptedLine& ScriptedLine::snapshot(VirtualScreen* into) {
  return then([this, into] { *into = screen(); });
}

ScriptedLine& ScriptedLine::then(std::function<void()> fn) {
  steps_.push_back(Step{Step::kCall, "", 0, std::move(fn)});
  return *this;
}

VirtualScreen ScriptedLine::screen() const {
  VirtualScreen s;
  s.feed(sent);
  return s;
}

LineStatus ScriptedLine::read(std::string* out, int64_t timeout_ms) {
  int64_t left = std::max<int64_t>(timeout_ms, 0);
  for (;;) {
    if (hung_up_) return LineStatus::kHangup;
    // Typed-ahead bytes are there for any read, a poll included; checks run
    // when the program really waits, that is once it has drawn what the
    // caller answers.
    while (!steps_.empty() &&
           (steps_.front().kind == Step::kAhead || steps_.front().kind == Step::kStopReading ||
            (steps_.front().kind == Step::kCall && timeout_ms > 0))) {
      // Taken off the script before fn runs, so fn may add steps of its own; this same read
      // already sees them.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      if (step.kind == Step::kAhead) {
        ahead_.append(step.bytes);
      } else if (step.kind == Step::kStopReading) {
        reading_ = false;
      } else {
        step.fn();
      }
    }
    // Comes before the hang-up check, so bytes typed ahead of a dropped carrier still arrive.
    if (!ahead_.empty()) {
      out->append(ahead_);
      ahead_.clear();
      return LineStatus::kData;
    }
    if (!steps_.empty() && steps_.front().kind == Step::kHangup) {
      steps_.pop_front();
      hung_up_ = true;
      return LineStatus::kHangup;
    }
    // A poll ends here at the latest: keys and waits stay in the script for a read that has time
    // to spend.
    if (left == 0) return LineStatus::kTimeout;
    if (steps_.empty()) {
      // The script is over: the caller is silent, and in the end gone.
      int64_t silent = std::min(left, kSilenceBeforeHangupMs - idle_ms_);
      clock_.advance(silent);
      idle_ms_ += silent;
      if (idle_ms_ >= kSilenceBeforeHangupMs) {
        hung_up_ = true;
        return LineStatus::kHangup;
      }
      return LineStatus::kTimeout;
    }
    Step& step = steps_.front();
    if (step.kind == Step::kKey) {
      out->append(step.bytes);
      steps_.pop_front();
      return LineStatus::kData;
    }
    // A wait: it takes up the reader's time-out, or as much of it as it lasts.
    int64_t spent = std::min(left, step.ms);
    // With wait(45000) and reads of 30,000 ms, the first read times out and leaves 15,000 ms in
    // the step. The second spends those and goes on to the next step with 15,000 ms of its own
    // left.
    clock_.advance(spent);
    left -= spent;
    step.ms -= spent;
    if (step.ms == 0) steps_.pop_front();
    if (left == 0) return LineStatus::kTimeout;
  }
}

bool ScriptedLine::write(std::string_view bytes) {
  if (hung_up_) return false;
  if (!reading_) {
    // The stall moves the clock directly, so it does not count in slept_ms or call on_sleep, and
    // the refused bytes do not reach sent.
    clock_.advance(write_stall_ms);
    ++stalled_writes;
    return false;
  }
  sent.append(bytes);
  ++writes;
  return true;
}

std::unique_ptr<Transport> FakePlatform::open_caller(const CallerSpec& wanted, std::string* error) {
  asked.push_back(wanted);
  if (wanted.kind == "socket" && telnet_peer != nullptr &&
      wanted.socket == telnet_peer->door_fd()) {
    // The real line never waits for real: the peer's script makes the
    // waits pass on the clock instead.
    std::unique_ptr<Transport> line = open_socket_caller(wanted.socket, 0, error);
    if (line == nullptr) return nullptr;
    ++callers_opened;
    return telnet_peer->drive(std::move(line), wanted.write_stall_ms);
  }
  // A socket that is not the peer's door end falls through to here and is refused as well.
  if (wanted.kind != "stdio") {
    *error = "no such line in the test platform: " + wanted.kind;
    return nullptr;
  }
  ++callers_opened;
  caller.write_stall_ms = wanted.write_stall_ms;
  return std::make_unique<CallerLine>(caller);
}

}  // namespace zobek::test
