// SPDX-License-Identifier: GPL-2.0-or-later
// A file system for tests that forwards every call to a base one, counts the
// calls by kind, and fails one chosen call: the Nth of a kind, or the Nth
// call of any kind, optionally only among the calls on one file. With it a
// test runs an operation once to count its calls, then again failing each
// of them in turn, and checks what the files hold afterwards. A failed call
// leaves a realistic reason (ENOSPC for a full disk, EIO for a failed sync,
// EACCES for a refused open...) as its last_error, so a test can read the
// text the sysop would get.
//
// Crash mode plays a power cut: from a chosen call on, every call fails (the
// machine has stopped), and lose_unsynced() then puts the folder on the
// disk as the cut would have left it. Whatever was written but not synced
// is lost: a file keeps the bytes of its last sync (or of the moment the
// crash was armed), and a name created, renamed or removed in the folder
// reverts until the folder itself was synced (sync_dir).
#pragma once

#include <array>
#include <cstdint>
#include <map>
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
  kSyncDir,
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
// kOther, a failed sync or rename leaves things as they were). The reason
// left behind: ENOSPC for kNoSpace and kShortWrite, EIO for kFailedSync and
// kFailedRename, and for kPlain what the call would most often meet: EIO
// for reads, writes, syncs and sizes, EACCES for opens, creates, looks,
// renames and erases, ENOLCK for locks.
enum class Fault { kNoSpace, kShortWrite, kFailedSync, kFailedRename, kPlain };

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

  // Fails call number n (1-based) of that kind counted from now on; n 0
  // fails nothing. Starts a new count. `error` (an errno value) replaces
  // the fault's usual reason.
  void fail_call(FsCall kind, int64_t n, Fault fault = Fault::kPlain, int error = 0);
  // The same, counting only the calls whose path ends in `file` ("AD01.dat",
  // or "ADPURG.TMP -> " for renames from it).
  void fail_call_on(const std::string& file, FsCall kind, int64_t n, Fault fault = Fault::kPlain,
                    int error = 0);
  void reset_counts();

  int64_t calls(FsCall kind) const;  // kAny: all of them
  // The failure has happened.
  bool failed() const { return failed_; }
  // What the calls so far were, one line each, for failure messages.
  const std::vector<std::string>& log() const { return log_; }

  // Crash mode on the folder `dir` (its regular files as they stand now are
  // taken as on the disk): call n from now on (any kind, 1-based) and every
  // call after it fail with EIO.
  void crash_at(const std::string& dir, int64_t n);
  // The same for a tree: the files of dir's subfolders too, named by their
  // path below dir. A folder swapped or renamed (exchange_folders,
  // rename_folder) takes its files along, as the swap is synced; the files
  // and names below a folder reach the disk by its sync_dir, or all at once
  // by sync_file_system.
  void crash_tree_at(const std::string& dir, int64_t n);
  bool crashed() const { return crash_.crashed; }
  // Rewrites the folder as the power cut left it (see above). `ahead`, when
  // given, names an entry whose last change (a creation, a rename into it,
  // a removal) reached the disk although the folder was not synced after
  // it, as a disk may write one entry before the others: the file keeps
  // the bytes of its last sync under that name.
  void lose_unsynced(const std::string& ahead = "");

  FileKind kind_of(const std::string& path) override;
  FileKind entry_kind_of(const std::string& path) override;
  std::unique_ptr<File> open_existing(const std::string& path, Access access) override;
  std::unique_ptr<File> create_truncated(const std::string& path) override;
  std::unique_ptr<File> open_or_create(const std::string& path) override;
  std::unique_ptr<File> create_exclusive(const std::string& path) override;
  bool list_dir(const std::string& dir, std::vector<std::string>* names) override;
  // Counted as one kList call, as list_dir is.
  bool for_each_in_dir(const std::string& dir,
                       const std::function<bool(const std::string&)>& each) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool unlink(const std::string& path) override;
  // Counts as kCreate: a name made.
  bool link(const std::string& from, const std::string& to) override;
  // Counts as kStat; a failed one answers -1.
  int64_t seconds_since_change(const std::string& path) override;
  bool sync_dir(const std::string& dir) override;
  IoError last_error() const override { return error_; }
  int64_t process_id() override { return base_.process_id(); }
  bool process_running(int64_t id) override { return base_.process_running(id); }
  // A failed is_folder answers false; sync_file_system counts as kSync and
  // in crash mode makes every file and name of the folder durable.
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

  // Counts the call and tells whether it is the one to fail; when it is,
  // *error gets the reason to leave.
  bool should_fail(FsCall kind, const std::string& what, IoError* error);
  Fault fault() const { return fault_; }

  // Crash mode's view of the folder, kept by the calls that reach the base.
  // A node is one file's data, which keeps its identity through renames.
  int node_of(const std::string& path) const;
  int new_node(const std::string& path);
  void synced(int node, File& file);

 private:
  struct Crash {
    std::string dir;
    bool tree = false;
    int64_t at = 0;  // the count of all_ at which the machine stops; 0: never
    bool crashed = false;
    std::vector<std::string> durable;            // by node: the bytes of its last sync
    std::map<std::string, int> entries;          // the names as they stand
    std::map<std::string, int> durable_entries;  // as the folder's last sync left them
  };
  // The name within the crash folder, "" for a path outside it.
  std::string crash_name(const std::string& path) const;
  void keep(bool ok, IoError* into);
  // Tree mode: the entries below folder `from` now stand below `to`.
  void move_folder_entries(const std::string& from, const std::string& to);
  void swap_folder_entries(const std::string& a, const std::string& b);

  FileSystem& base_;
  std::array<int64_t, kFsCallKinds> counts_{};
  int64_t all_ = 0;
  int64_t filtered_ = 0;  // calls on fail_file_ of the failing kind
  FsCall fail_kind_ = FsCall::kAny;
  int64_t fail_at_ = 0;
  std::string fail_file_;
  Fault fault_ = Fault::kPlain;
  int fail_error_ = 0;
  bool failed_ = false;
  std::vector<std::string> log_;
  IoError error_;
  Crash crash_;
};

}  // namespace zobek::test
