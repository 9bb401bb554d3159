#include "tests/harness/faulty_file_system.h"

#include <utility>

namespace zobek::test {
namespace {

class FaultyFile : public File {
 public:
  FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> base, std::string path)
      : fs_(fs), base_(std::move(base)), path_(std::move(path)) {}

  int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
    if (fs_.should_fail(FsCall::kRead, path_)) return -1;
    return base_->read_at(offset, buf, n);
  }
  bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
    if (fs_.should_fail(FsCall::kWrite, path_ + " @" + std::to_string(offset))) {
      if (fs_.fault() == Fault::kShortWrite && n / 2 > 0) base_->write_at(offset, buf, n / 2);
      return false;
    }
    return base_->write_at(offset, buf, n);
  }
  int64_t size() override {
    if (fs_.should_fail(FsCall::kSize, path_)) return -1;
    return base_->size();
  }
  bool sync() override {
    if (fs_.should_fail(FsCall::kSync, path_)) return false;
    return base_->sync();
  }
  bool truncate(int64_t size) override {
    if (fs_.should_fail(FsCall::kTruncate, path_)) return false;
    return base_->truncate(size);
  }
  LockResult lock(int64_t offset, int64_t length, LockMode mode, bool wait) override {
    if (fs_.should_fail(FsCall::kLock, path_ + " @" + std::to_string(offset))) {
      return LockResult::kFailed;
    }
    return base_->lock(offset, length, mode, wait);
  }
  bool unlock(int64_t offset, int64_t length) override {
    if (fs_.should_fail(FsCall::kLock, path_ + " unlock @" + std::to_string(offset))) return false;
    return base_->unlock(offset, length);
  }
  bool lock_holder(int64_t offset, int64_t length, LockMode mode, LockHolder* holder) override {
    if (fs_.should_fail(FsCall::kLock, path_ + " holder @" + std::to_string(offset))) return false;
    return base_->lock_holder(offset, length, mode, holder);
  }
  bool close() override {
    if (closed_) return true;
    closed_ = true;
    // The descriptor goes either way, as close(2) frees it even on failure.
    const bool fail = fs_.should_fail(FsCall::kClose, path_);
    const bool closed = base_->close();
    return closed && !fail;
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<File> base_;
  std::string path_;
  bool closed_ = false;
};

}  // namespace

const char* fs_call_name(FsCall call) {
  static constexpr const char* kNames[] = {"stat",   "list",   "open", "create",   "read",
                                           "write",  "size",   "sync", "truncate", "close",
                                           "rename", "unlink", "lock", "folder",   "any"};
  return kNames[static_cast<size_t>(call)];
}

void FaultyFileSystem::fail_call(FsCall kind, int64_t n, Fault fault) {
  reset_counts();
  fail_kind_ = kind;
  fail_at_ = n;
  fault_ = fault;
}

void FaultyFileSystem::reset_counts() {
  counts_.fill(0);
  all_ = 0;
  failed_ = false;
  log_.clear();
}

int64_t FaultyFileSystem::calls(FsCall kind) const {
  return kind == FsCall::kAny ? all_ : counts_[static_cast<size_t>(kind)];
}

bool FaultyFileSystem::should_fail(FsCall kind, const std::string& what) {
  ++all_;
  const int64_t n = ++counts_[static_cast<size_t>(kind)];
  const bool fail = fail_at_ > 0 && (fail_kind_ == FsCall::kAny ? all_ : n) == fail_at_ &&
                    (fail_kind_ == FsCall::kAny || fail_kind_ == kind);
  log_.push_back(std::to_string(all_) + " " + fs_call_name(kind) + " " + what +
                 (fail ? "  <- FAILS" : ""));
  if (fail) failed_ = true;
  return fail;
}

FileKind FaultyFileSystem::kind_of(const std::string& path) {
  if (should_fail(FsCall::kStat, path)) return FileKind::kOther;
  return base_.kind_of(path);
}

FileKind FaultyFileSystem::entry_kind_of(const std::string& path) {
  if (should_fail(FsCall::kStat, path)) return FileKind::kOther;
  return base_.entry_kind_of(path);
}

std::unique_ptr<File> FaultyFileSystem::open_existing(const std::string& path, Access access) {
  if (should_fail(FsCall::kOpen, path)) return nullptr;
  std::unique_ptr<File> file = base_.open_existing(path, access);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file), path);
}

std::unique_ptr<File> FaultyFileSystem::create_truncated(const std::string& path) {
  if (should_fail(FsCall::kCreate, path)) return nullptr;
  std::unique_ptr<File> file = base_.create_truncated(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file), path);
}

std::unique_ptr<File> FaultyFileSystem::open_or_create(const std::string& path) {
  if (should_fail(FsCall::kCreate, path)) return nullptr;
  std::unique_ptr<File> file = base_.open_or_create(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file), path);
}

std::unique_ptr<File> FaultyFileSystem::create_exclusive(const std::string& path) {
  if (should_fail(FsCall::kCreate, path)) return nullptr;
  std::unique_ptr<File> file = base_.create_exclusive(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file), path);
}

bool FaultyFileSystem::list_dir(const std::string& dir, std::vector<std::string>* names) {
  if (should_fail(FsCall::kList, dir)) return false;
  return base_.list_dir(dir, names);
}

bool FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  if (should_fail(FsCall::kRename, from + " -> " + to)) return false;
  return base_.rename(from, to);
}

bool FaultyFileSystem::unlink(const std::string& path) {
  if (should_fail(FsCall::kUnlink, path)) return false;
  return base_.unlink(path);
}

bool FaultyFileSystem::is_folder(const std::string& path) {
  if (should_fail(FsCall::kFolder, "is_folder " + path)) return false;
  return base_.is_folder(path);
}

bool FaultyFileSystem::make_folder(const std::string& path) {
  if (should_fail(FsCall::kFolder, "make " + path)) return false;
  return base_.make_folder(path);
}

bool FaultyFileSystem::share_folder(const std::string& path, bool shared) {
  if (should_fail(FsCall::kFolder, (shared ? "share " : "unshare ") + path)) return false;
  return base_.share_folder(path, shared);
}

bool FaultyFileSystem::remove_folder(const std::string& path) {
  if (should_fail(FsCall::kFolder, "remove " + path)) return false;
  return base_.remove_folder(path);
}

bool FaultyFileSystem::rename_folder(const std::string& from, const std::string& to) {
  if (should_fail(FsCall::kFolder, "rename " + from + " -> " + to)) return false;
  return base_.rename_folder(from, to);
}

bool FaultyFileSystem::exchange_folders(const std::string& a, const std::string& b) {
  if (should_fail(FsCall::kFolder, "exchange " + a + " <-> " + b)) return false;
  return base_.exchange_folders(a, b);
}

bool FaultyFileSystem::sync_file_system(const std::string& path) {
  if (should_fail(FsCall::kSync, "file system of " + path)) return false;
  return base_.sync_file_system(path);
}

std::string FaultyFileSystem::real_path(const std::string& path) {
  if (should_fail(FsCall::kStat, "real path " + path)) return "";
  return base_.real_path(path);
}

}  // namespace zobek::test
