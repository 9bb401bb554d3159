// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/door_lock.h"

#include <algorithm>
#include <string>
#include <utility>

#include "shared/caller_file.h"
#include "shared/records.h"
#include "shared/text.h"

namespace zobek {
namespace {

constexpr int kMessByte = kMessFlag;
constexpr int kMessNameByte = kMessNameFlag;
constexpr int kDeletionFlagsByte = 23;
constexpr int kCallerFileByte = 24;

}  // namespace

// The source is left without a lock, so its destructor releases nothing and the count moves over
// unchanged.
FileHold::FileHold(FileHold&& other) noexcept
    : lock_(std::exchange(other.lock_, nullptr)), byte_(std::exchange(other.byte_, -1)) {}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
  if (this != &other) {
    // The hold this object already has is given back first, or its count would never fall to 0.
    release();
    lock_ = std::exchange(other.lock_, nullptr);
    byte_ = std::exchange(other.byte_, -1);
  }
  return *this;
}

void FileHold::release() {
  if (lock_ != nullptr) lock_->release(byte_);
  // Clearing the pointer makes a second release, such as the destructor's, do nothing.
  lock_ = nullptr;
  byte_ = -1;
}

DoorLock::DoorLock(const DoorDir& dir, std::unique_ptr<File> file, std::string path)
    : dir_(dir), file_(std::move(file)), path_(std::move(path)) {}

std::unique_ptr<DoorLock> DoorLock::open(const DoorDir& dir, FileFailure* failure) {
  std::string path = dir.path_of(kLockFile);
  std::unique_ptr<File> file = dir.fs().open_or_create(path);
  if (file == nullptr) {
    fail(failure, path, FileStep::kOpen, dir.fs().last_error());
    return nullptr;
  }
  return std::unique_ptr<DoorLock>(new DoorLock(dir, std::move(file), std::move(path)));
}

// A FileHold keeps a plain pointer to its DoorLock, so every hold must have ended before this
// runs.
DoorLock::~DoorLock() { file_->close(); }

LockResult DoorLock::try_session(LockMode mode) {
  return file_->lock(kSessionByte, 1, mode, /*wait=*/false);
}

bool DoorLock::session_holder(LockMode mode, LockHolder* holder) {
  return file_->lock_holder(kSessionByte, 1, mode, holder);
}

bool DoorLock::hold_file(std::string_view name, FileHold* hold) {
  const int byte = byte_of(name);
  if (byte < 0) return false;
  // The kernel keeps one lock per byte and process: a nested hold must not
  // lock again, or the inner release would free the outer hold too.
  if (holds_[static_cast<size_t>(byte)] == 0 && !wait_for(byte, name)) return false;
  // The count rises before the caller's old hold is released. If *hold already holds this same
  // byte, the count goes 1, 2, 1 and the byte is never unlocked in between.
  ++holds_[static_cast<size_t>(byte)];
  hold->release();
  hold->lock_ = this;
  hold->byte_ = byte;
  return true;
}

bool DoorLock::wait_for(int byte, std::string_view name) {
  gave_up_ = false;
  timed_out_ = false;
  LockResult result = file_->lock(byte, 1, LockMode::kExclusive, /*wait=*/false);
  // Without a clock a busy byte fails at once. Both flags then stay false, as they do when the
  // lock call itself fails.
  if (result != LockResult::kBusy || waits_.clock == nullptr) return result == LockResult::kTaken;
  Clock& clock = *waits_.clock;
  const int64_t start = clock.now_ms();
  for (;;) {
    if (waits_.ending && waits_.ending()) {
      gave_up_ = true;
      return false;
    }
    const int64_t waited = clock.now_ms() - start;
    if (waited >= kFileLockWaitMs) {
      timed_out_ = true;
      report_timeout(byte, name, waited);
      return false;
    }
    // The last pause is cut to what is left: at 29990 ms waited it is 10 ms, not 20, so one more
    // try falls at the bound before the timeout is reported.
    const int64_t pause = std::min(kFileLockPollMs, kFileLockWaitMs - waited);
    const int64_t before = clock.now_ms();
    clock.sleep_ms(pause);
    // A clock whose sleeps no longer pass is being stopped with the
    // program: polling on would only spin.
    if (clock.now_ms() - before < pause) {
      gave_up_ = true;
      return false;
    }
    result = file_->lock(byte, 1, LockMode::kExclusive, /*wait=*/false);
    if (result != LockResult::kBusy) return result == LockResult::kTaken;
  }
}

void DoorLock::report_timeout(int byte, std::string_view name, int64_t waited_ms) {
  timeout_reason_ = "not granted in " + std::to_string(waited_ms / 1000) + " s (byte " +
                    std::to_string(byte) + " of " + path_;
  LockHolder holder;
  // The holder may have let go since the last try, so this look can find nobody; the text then
  // says only that another process had the byte.
  if (file_->lock_holder(byte, 1, LockMode::kExclusive, &holder) && holder.process_id > 0) {
    timeout_reason_ += " is held by process " + std::to_string(holder.process_id) + ")";
  } else {
    timeout_reason_ += " was held by another process)";
  }
  if (waits_.report) waits_.report(dir_.path_of(name) + ": lock: " + timeout_reason_);
}

void DoorLock::release(int byte) {
  int& count = holds_[static_cast<size_t>(byte)];
  // Only the last of nested holds unlocks: with two, the count goes 2, 1, 0 and the kernel lock
  // goes at 0.
  if (count > 0 && --count == 0) file_->unlock(byte, 1);
}

int DoorLock::byte_of(std::string_view name) {
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (same_ignoring_case(name, ad_file_name(n))) return n;
  }
  if (same_ignoring_case(name, kMessageFile)) return kMessByte;
  if (same_ignoring_case(name, kMessageNameFile)) return kMessNameByte;
  if (same_ignoring_case(name, kDeletionFlagsFile)) return kDeletionFlagsByte;
  if (same_ignoring_case(name, kCallerFile)) return kCallerFileByte;
  return -1;
}

bool hold_for_write(const DoorDir& dir, std::string_view name, FileHold* hold,
                    FileFailure* failure) {
  // Names without a byte must be sorted out here, because hold_file answers false for them, which
  // would read as a failed lock.
  if (dir.lock() == nullptr || DoorLock::byte_of(name) < 0) return true;
  DoorLock& lock = *dir.lock();
  if (lock.hold_file(name, hold)) return true;
  // The file's own lock was not had: the file is named, and why.
  if (lock.last_wait_timed_out()) {
    // No system call failed when a wait runs out, so the error carries number 0 and its own words.
    return fail(failure, dir.path_of(name), FileStep::kLock, IoError(0, lock.timeout_reason()));
  }
  if (lock.last_wait_gave_up()) {
    return fail(failure, dir.path_of(name), FileStep::kLock,
                IoError(0, "the wait ended with the session"));
  }
  // What remains is a lock call that did not succeed, so the lock file is named instead of the
  // data file.
  return fail(failure, lock.path(), FileStep::kLock, lock.last_error());
}

}  // namespace zobek
