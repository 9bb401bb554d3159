#include "shared/door_lock.h"

#include <algorithm>
#include <string>
#include <utility>

#include "shared/records.h"
#include "shared/text.h"

namespace zobek {
namespace {

constexpr int kMessByte = kMessFlag;
constexpr int kMessNameByte = kMessNameFlag;
constexpr int kDeletionFlagsByte = 23;

}  // namespace

FileHold::FileHold(FileHold&& other) noexcept
    : lock_(std::exchange(other.lock_, nullptr)), byte_(std::exchange(other.byte_, -1)) {}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
  if (this != &other) {
    release();
    lock_ = std::exchange(other.lock_, nullptr);
    byte_ = std::exchange(other.byte_, -1);
  }
  return *this;
}

void FileHold::release() {
  if (lock_ != nullptr) lock_->release(byte_);
  lock_ = nullptr;
  byte_ = -1;
}

DoorLock::DoorLock(const DoorDir& dir, std::unique_ptr<File> file)
    : dir_(dir), file_(std::move(file)) {}

std::unique_ptr<DoorLock> DoorLock::open(const DoorDir& dir) {
  std::unique_ptr<File> file = dir.fs().open_or_create(dir.path_of(kLockFile));
  if (file == nullptr) return nullptr;
  return std::unique_ptr<DoorLock>(new DoorLock(dir, std::move(file)));
}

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
  ++holds_[static_cast<size_t>(byte)];
  hold->release();
  hold->lock_ = this;
  hold->byte_ = byte;
  return true;
}

bool DoorLock::wait_for(int byte, std::string_view name) {
  gave_up_ = false;
  LockResult result = file_->lock(byte, 1, LockMode::kExclusive, /*wait=*/false);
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
      report_timeout(byte, name, waited);
      return false;
    }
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
  if (!waits_.report) return;
  std::string line = dir_.path_of(name) + ": lock: not granted in " +
                     std::to_string(waited_ms / 1000) + " s (byte " + std::to_string(byte) +
                     " of " + dir_.path_of(kLockFile);
  LockHolder holder;
  if (file_->lock_holder(byte, 1, LockMode::kExclusive, &holder) && holder.process_id > 0) {
    line += " is held by process " + std::to_string(holder.process_id);
  } else {
    line += " was held by another process";
  }
  waits_.report(line + ")");
}

void DoorLock::release(int byte) {
  int& count = holds_[static_cast<size_t>(byte)];
  if (count > 0 && --count == 0) file_->unlock(byte, 1);
}

int DoorLock::byte_of(std::string_view name) {
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (same_ignoring_case(name, ad_file_name(n))) return n;
  }
  if (same_ignoring_case(name, kMessageFile)) return kMessByte;
  if (same_ignoring_case(name, kMessageNameFile)) return kMessNameByte;
  if (same_ignoring_case(name, kDeletionFlagsFile)) return kDeletionFlagsByte;
  return -1;
}

bool hold_for_write(const DoorDir& dir, std::string_view name, FileHold* hold) {
  if (dir.lock() == nullptr || DoorLock::byte_of(name) < 0) return true;
  return dir.lock()->hold_file(name, hold);
}

}  // namespace zobek
