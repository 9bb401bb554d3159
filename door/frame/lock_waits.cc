// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/frame/lock_waits.h"

#include <string>

namespace zobek {

LockWaits door_lock_waits(DoorSession& s, Platform& platform, LockWaitPhase phase) {
  LockWaits waits;
  waits.clock = &platform.clock();
  if (phase == LockWaitPhase::kSession) {
    Kit& kit = s.kit;
    waits.ending = [&kit] { return kit.line_lost(); };
  }
  waits.report = [&s](const std::string& line) {
    // The first failure is the one the error screen stands for; the door's
    // line for the sysop at its end (run_door) carries it.
    if (s.error_detail.empty()) s.error_detail = line;
  };
  return waits;
}

}  // namespace zobek
