#include "shared/door_lock.h"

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

std::unique_ptr<DoorLock> DoorLock::open(const DoorDir& dir, FileFailure* failure) {
  std::string path = dir.path_of(kLockFile);
  std::unique_ptr<File> file = dir.fs().open_or_create(path);
  if (file == nullptr) {
    fail(failure, path, FileStep::kOpen, dir.fs().last_error());
    return nullptr;
  }
  return std::unique_ptr<DoorLock>(new DoorLock(std::move(file), std::move(path)));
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
  if (holds_[static_cast<size_t>(byte)] == 0 &&
      file_->lock(byte, 1, LockMode::kExclusive, /*wait=*/true) != LockResult::kTaken) {
    return false;
  }
  ++holds_[static_cast<size_t>(byte)];
  hold->release();
  hold->lock_ = this;
  hold->byte_ = byte;
  return true;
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

bool hold_for_write(const DoorDir& dir, std::string_view name, FileHold* hold,
                    FileFailure* failure) {
  if (dir.lock() == nullptr || DoorLock::byte_of(name) < 0) return true;
  if (dir.lock()->hold_file(name, hold)) return true;
  return fail(failure, dir.lock()->path(), FileStep::kLock, dir.lock()->last_error());
}

}  // namespace zobek
