// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/compact/directory_lock.h"

#include <algorithm>
#include <string>

#include "shared/text.h"

namespace zobek {
namespace {

constexpr int64_t kLookAgainMs = 1000;

// A line on the screen. Without a terminal only a failure goes to standard
// error, where cron mails it: a notice of the wait would be mailed every
// night a caller is on line, though the run then goes on; the log and the
// summary tell of the wait instead.
void show_line(UtilityConsole& console, PanelPlace at, const char* colour,
               const std::string& text, bool failed) {
  console.move_to(at.x, at.y);
  console.write(colour + text + ansi::kReset);
  if (failed) console.report(text);
  console.flush();
}

// Who is in the way: door sessions hold the lock shared, a utility run
// holds it exclusively.
bool utility_in_the_way(DoorLock& lock) {
  LockHolder holder;
  // When no holder is reported the answer is false, so the messages then speak of callers.
  return lock.session_holder(LockMode::kExclusive, &holder) && holder.mode == LockMode::kExclusive;
}

}  // namespace

DirectoryHold hold_directory(Platform& platform, UtilityConsole& console, DoorLock* lock,
                             int64_t wait_seconds) {
  LockResult result =
      lock == nullptr ? LockResult::kFailed : lock->try_session(LockMode::kExclusive);
  if (result == LockResult::kTaken) return DirectoryHold::kHeld;
  console.write(std::string(ansi::kReset) + ansi::kClearScreen);
  if (result == LockResult::kBusy && wait_seconds > 0) {
    show_line(console, kWaitLine, kWaitColour,
              utility_in_the_way(*lock)
                  ? "ZOBEKUTL is waiting for another run of ZOBEKUTL to end..."
                  : "ZOBEKUTL is waiting for the callers in the door to leave...",
              false);
    show_line(console, kWaitLimitLine, kWaitColour,
              "It gives up after " + text_of_number(wait_seconds) + " seconds (--wait).", false);
    Clock& clock = platform.clock();
    const int64_t deadline = clock.now_ms() + wait_seconds * 1000;
    while (result == LockResult::kBusy && clock.now_ms() < deadline) {
      clock.sleep_ms(std::min(kLookAgainMs, deadline - clock.now_ms()));
      result = lock->try_session(LockMode::kExclusive);
    }
  }
  if (result == LockResult::kTaken) return DirectoryHold::kHeld;
  if (result == LockResult::kBusy) {
    show_line(console, kGaveUpLine, kGaveUpColour,
              utility_in_the_way(*lock)
                  ? "Another run of ZOBEKUTL is still working: nothing was changed."
                  : "Callers are still in the door: nothing was changed. Run ZOBEKUTL later.",
              true);
    return DirectoryHold::kBusy;
  }
  show_line(console, kGaveUpLine, kGaveUpColour,
            std::string(kLockFile) + " cannot be created or locked: nothing was changed.", true);
  return DirectoryHold::kFailed;
}

}  // namespace zobek
