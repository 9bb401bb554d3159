// SPDX-License-Identifier: GPL-2.0-or-later
// The hold of a utility job that only reads the door directory (the report,
// the web export) or writes it as a door does (the network exchange): the
// session byte of ZOBEK.LCK taken shared, as a door session takes it, so
// callers keep using the door meanwhile and no compaction runs under the
// job. While a compaction holds the byte exclusively the job looks again a
// few times, a second apart (as a door does), then gives up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/door_lock.h"
#include "utility/common/exit_status.h"

namespace zobek {

enum class ReaderHoldResult {
  kHeld,    // the session byte is held shared
  kBusy,    // a compaction kept it the whole time
  kNoLock,  // ZOBEK.LCK cannot be created or locked
};

struct ReaderHold {
  ReaderHoldResult result = ReaderHoldResult::kNoLock;
  // Kept open for the whole job: closing it drops the process's locks.
  std::unique_ptr<DoorLock> lock;
  // When not held: one line for the sysop saying why, naming ZOBEK.LCK.
  std::string message;

  // The job's exit status when the hold was not taken: busy while a
  // compaction kept it, no lock when ZOBEK.LCK could not be used.
  int exit_status() const {
    return result == ReaderHoldResult::kBusy ? kUtilityBusy : kUtilityNoLock;
  }
};

inline constexpr int kReaderHoldTries = 5;
inline constexpr int64_t kReaderHoldRetryMs = 1000;

// Opens dir's ZOBEK.LCK and takes the session byte shared, sleeping on the
// platform's clock between tries. The lock's waits for data files' bytes
// run on that clock too, with the door's bound; platform must outlive the
// hold.
ReaderHold hold_for_reading(Platform& platform, const DoorDir& dir);

}  // namespace zobek
