// A file system for tests that forwards every call to a base one, counts the
// calls by kind, and fails one chosen call: the Nth of a kind, or the Nth
// call of any kind. With it a test runs an operation once to count its
// calls, then again failing each of them in turn, and checks what the files
// hold afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace zobek::test {

enum class FsCall {
  kStat,  // kind_of and entry_kind_of
  kList,
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kSize,
  kSync,
  kTruncate,
  kClose,
  kRename,
  kUnlink,
  kLock,    // lock, unlock and lock_holder
  kFolder,  // is_folder, make, share, remove, rename and exchange of folders
  kAny,     // for fail_call: count every call
};
constexpr size_t kFsCallKinds = static_cast<size_t>(FsCall::kAny);

const char* fs_call_name(FsCall call);

// How the chosen call fails. A write fails with nothing written (kNoSpace,
// kPlain) or with half its bytes written (kShortWrite); every other call
// returns its failure value without reaching the base (a stat answers
// kOther, a failed sync or rename leaves things as they were).
enum class Fault { kNoSpace, kShortWrite, kFailedSync, kFailedRename, kPlain };

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

  // Fails call number n (1-based) of that kind counted from now on; n 0
  // fails nothing. Starts a new count.
  void fail_call(FsCall kind, int64_t n, Fault fault = Fault::kPlain);
  void reset_counts();

  int64_t calls(FsCall kind) const;  // kAny: all of them
  // The failure has happened.
  bool failed() const { return failed_; }
  // What the calls so far were, one line each, for failure messages.
  const std::vector<std::string>& log() const { return log_; }

  FileKind kind_of(const std::string& path) override;
  FileKind entry_kind_of(const std::string& path) override;
  std::unique_ptr<File> open_existing(const std::string& path, Access access) override;
  std::unique_ptr<File> create_truncated(const std::string& path) override;
  std::unique_ptr<File> open_or_create(const std::string& path) override;
  std::unique_ptr<File> create_exclusive(const std::string& path) override;
  bool list_dir(const std::string& dir, std::vector<std::string>* names) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool unlink(const std::string& path) override;
  int64_t process_id() override { return base_.process_id(); }
  // A failed is_folder answers false; sync_file_system counts as kSync.
  bool is_folder(const std::string& path) override;
  bool make_folder(const std::string& path) override;
  bool share_folder(const std::string& path, bool shared) override;
  bool remove_folder(const std::string& path) override;
  bool rename_folder(const std::string& from, const std::string& to) override;
  bool exchange_folders(const std::string& a, const std::string& b) override;
  bool sync_file_system(const std::string& path) override;
  // Counts as kStat; a failed one answers "".
  std::string real_path(const std::string& path) override;
  // The log's appends pass uncounted and never fail, so that adding a log
  // line changes no count a test relies on.
  bool append(const std::string& path, std::string_view bytes, std::string* reason) override {
    return base_.append(path, bytes, reason);
  }

  // Counts the call and tells whether it is the one to fail.
  bool should_fail(FsCall kind, const std::string& what);
  Fault fault() const { return fault_; }

 private:
  FileSystem& base_;
  std::array<int64_t, kFsCallKinds> counts_{};
  int64_t all_ = 0;
  FsCall fail_kind_ = FsCall::kAny;
  int64_t fail_at_ = 0;
  Fault fault_ = Fault::kPlain;
  bool failed_ = false;
  std::vector<std::string> log_;
};

}  // namespace zobek::test
