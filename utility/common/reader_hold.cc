// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/reader_hold.h"

namespace zobek {

ReaderHold hold_for_reading(Platform& platform, const DoorDir& dir) {
  ReaderHold hold;
  hold.lock = DoorLock::open(dir);
  if (hold.lock == nullptr) {
    hold.message = std::string(kLockFile) + " in " + dir.root() + " cannot be opened or created";
    return hold;
  }
  // A data file's byte, which a job takes as a door does, is waited for as
  // a door waits: on the clock, for the lock's bound, a wait that reached
  // it told to the sysop.
  hold.lock->set_waits(LockWaits{&platform.clock(), nullptr, [&platform](const std::string& line) {
                                   platform.diagnostic("zobekutl: " + line);
                                 }});
  LockResult result = hold.lock->try_session(LockMode::kShared);
  for (int tries = 1; result == LockResult::kBusy && tries < kReaderHoldTries; ++tries) {
    platform.clock().sleep_ms(kReaderHoldRetryMs);
    result = hold.lock->try_session(LockMode::kShared);
  }
  switch (result) {
    case LockResult::kTaken:
      hold.result = ReaderHoldResult::kHeld;
      break;
    case LockResult::kBusy:
      hold.result = ReaderHoldResult::kBusy;
      hold.message = "ZOBEKUTL is compacting the door directory (" + std::string(kLockFile) +
                     " is held): nothing was done, try again later";
      break;
    case LockResult::kFailed:
      hold.result = ReaderHoldResult::kNoLock;
      hold.message = std::string(kLockFile) + " in " + dir.root() + " cannot be locked";
      break;
  }
  return hold;
}

}  // namespace zobek
