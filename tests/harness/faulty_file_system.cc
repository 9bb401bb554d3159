// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/harness/faulty_file_system.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace zobek::test {
namespace {

namespace fs = std::filesystem;

// The reason a call of that kind fails with when no errno was asked for.
int usual_error(FsCall kind, Fault fault) {
  // A specific fault decides the errno whatever the call; with kPlain the kind of call decides it.
  switch (fault) {
    case Fault::kNoSpace:
    case Fault::kShortWrite:
      return ENOSPC;
    case Fault::kFailedSync:
    case Fault::kFailedRename:
      return EIO;
    case Fault::kPlain:
      break;
  }
  switch (kind) {
    case FsCall::kOpen:
    case FsCall::kCreate:
    case FsCall::kStat:
    case FsCall::kList:
    case FsCall::kRename:
    case FsCall::kUnlink:
      return EACCES;
    case FsCall::kLock:
      return ENOLCK;
    default:
      return EIO;
  }
}

// A file that cannot be opened reads as empty.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether `what` (a path, "path @offset" or "from -> to") names the file.
bool names_file(const std::string& what, const std::string& file) {
  // The slash in front and the end or space behind keep longer names out: "ADS.DAT" matches
  // "/d/ADS.DAT @128" but neither "/d/OLDADS.DAT" nor "/d/ADS.DAT.BAK". In a rename either side
  // may match, as the search goes on after a miss. A path without a slash does not match.
  const std::string slashed = "/" + file;
  for (size_t at = what.find(slashed); at != std::string::npos; at = what.find(slashed, at + 1)) {
    const size_t end = at + slashed.size();
    if (end == what.size() || what[end] == ' ') return true;
  }
  return false;
}

class FaultyFile : public File {
 public:
  FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> base, std::string path, int node)
      : fs_(fs), base_(std::move(base)), path_(std::move(path)), node_(node) {}

  int64_t read_at(int64_t offset, uint8_t* buf, size_t n) override {
    if (fs_.should_fail(FsCall::kRead,
                        path_ + " @" + std::to_string(offset) + " +" + std::to_string(n),
                        &error_)) {
      return -1;
    }
    return keep(base_->read_at(offset, buf, n));
  }
  bool write_at(int64_t offset, const uint8_t* buf, size_t n) override {
    if (fs_.should_fail(FsCall::kWrite, path_ + " @" + std::to_string(offset), &error_)) {
      if (fs_.fault() == Fault::kShortWrite && !fs_.crashed() && n / 2 > 0) {
        base_->write_at(offset, buf, n / 2);
      }
      return false;
    }
    return keep(base_->write_at(offset, buf, n));
  }
  int64_t size() override {
    if (fs_.should_fail(FsCall::kSize, path_, &error_)) return -1;
    return keep(base_->size());
  }
  bool sync() override {
    if (fs_.should_fail(FsCall::kSync, path_, &error_)) return false;
    if (!keep(base_->sync())) return false;
    fs_.synced(node_, *base_);
    return true;
  }
  void start_sync(int64_t offset, int64_t n) override { base_->start_sync(offset, n); }
  bool truncate(int64_t size) override {
    if (fs_.should_fail(FsCall::kTruncate, path_, &error_)) return false;
    return keep(base_->truncate(size));
  }
  LockResult lock(int64_t offset, int64_t length, LockMode mode, bool wait) override {
    if (fs_.should_fail(FsCall::kLock, path_ + " @" + std::to_string(offset), &error_)) {
      return LockResult::kFailed;
    }
    const LockResult result = base_->lock(offset, length, mode, wait);
    if (result == LockResult::kFailed) error_ = base_->last_error();
    return result;
  }
  bool unlock(int64_t offset, int64_t length) override {
    if (fs_.should_fail(FsCall::kLock, path_ + " unlock @" + std::to_string(offset), &error_)) {
      return false;
    }
    return keep(base_->unlock(offset, length));
  }
  bool lock_holder(int64_t offset, int64_t length, LockMode mode, LockHolder* holder) override {
    if (fs_.should_fail(FsCall::kLock, path_ + " holder @" + std::to_string(offset), &error_)) {
      return false;
    }
    return base_->lock_holder(offset, length, mode, holder);
  }
  bool close() override {
    if (closed_) return true;
    closed_ = true;
    // The descriptor goes either way, as close(2) frees it even on failure.
    const bool fail = fs_.should_fail(FsCall::kClose, path_, &error_);
    const bool closed = keep(base_->close());
    return closed && !fail;
  }
  IoError last_error() const override { return error_; }

 private:
  // The base's answer, keeping its reason when it is a failure.
  bool keep(bool ok) {
    // The base's error is copied at once, so last_error() gives one answer for injected and real
    // failures alike.
    if (!ok) error_ = base_->last_error();
    return ok;
  }
  int64_t keep(int64_t got) {
    if (got < 0) error_ = base_->last_error();
    return got;
  }

  FaultyFileSystem& fs_;
  std::unique_ptr<File> base_;
  std::string path_;
  int node_;
  bool closed_ = false;
  IoError error_;
};

}  // namespace

const char* fs_call_name(FsCall call) {
  // Indexed by the value of FsCall, so the names must stand in the order of the enum; a new kind
  // needs its name at the same place.
  static constexpr const char* kNames[] = {
      "stat",    "list",     "open",  "create", "read",   "write", "size",   "sync",
      "syncdir", "truncate", "close", "rename", "unlink", "lock",  "folder", "any"};
  return kNames[static_cast<size_t>(call)];
}

void FaultyFileSystem::fail_call(FsCall kind, int64_t n, Fault fault, int error) {
  fail_call_on("", kind, n, fault, error);
}

// Arms one failure: the n-th call of that kind on that file, counted from 1 and from this moment.
// An empty file name means any file, an n of 0 arms nothing, and an error of 0 leaves the errno to
// usual_error().
void FaultyFileSystem::fail_call_on(const std::string& file, FsCall kind, int64_t n, Fault fault,
                                    int error) {
  reset_counts();
  fail_kind_ = kind;
  fail_at_ = n;
  fail_file_ = file;
  fault_ = fault;
  fail_error_ = error;
}

// Leaves the armed failure and the crash point in place, so both count from the start again.
void FaultyFileSystem::reset_counts() {
  counts_.fill(0);
  all_ = 0;
  filtered_ = 0;
  failed_ = false;
  log_.clear();
}

int64_t FaultyFileSystem::calls(FsCall kind) const {
  return kind == FsCall::kAny ? all_ : counts_[static_cast<size_t>(kind)];
}

// Counts the call, decides whether it fails and logs it. *error is written only on failure. Calls
// that fail are counted too.
bool FaultyFileSystem::should_fail(FsCall kind, const std::string& what, IoError* error) {
  ++all_;
  const int64_t n = ++counts_[static_cast<size_t>(kind)];
  bool fail = false;
  // From the crash point on each call fails (>=), whereas an armed failure strikes one call (==)
  // and later ones pass. A crash takes precedence over the armed failure.
  if (crash_.at > 0 && all_ >= crash_.at) {
    crash_.crashed = true;
    fail = true;
    *error = IoError(EIO);
  } else if (fail_at_ > 0 && (fail_kind_ == FsCall::kAny || fail_kind_ == kind) &&
             (fail_file_.empty() || names_file(what, fail_file_))) {
    // Which counter is compared depends on how the failure was armed. With a file name, filtered_
    // moves only for calls that match both kind and file: for the second write to "ADS.DAT",
    // writes to other files in between do not count, and the third write to it succeeds.
    const int64_t counted = !fail_file_.empty()          ? ++filtered_
                            : fail_kind_ == FsCall::kAny ? all_
                                                         : n;
    fail = counted == fail_at_;
    if (fail) *error = IoError(fail_error_ != 0 ? fail_error_ : usual_error(kind, fault_));
  }
  // The leading number is the count over all kinds, the same one that crash_at() and a kAny
  // failure without a file name go by, so it can be taken from the log of a first run.
  log_.push_back(std::to_string(all_) + " " + fs_call_name(kind) + " " + what +
                 (fail ? "  <- FAILS" : ""));
  if (fail) failed_ = true;
  return fail;
}

void FaultyFileSystem::keep(bool ok, IoError* into) {
  if (!ok) *into = base_.last_error();
}

FileKind FaultyFileSystem::kind_of(const std::string& path) {
  // An injected failure answers kOther, so a caller has to look at the last error to tell it from
  // a real kOther.
  if (should_fail(FsCall::kStat, path, &error_)) return FileKind::kOther;
  const FileKind kind = base_.kind_of(path);
  keep(kind == FileKind::kRegular, &error_);
  return kind;
}

FileKind FaultyFileSystem::entry_kind_of(const std::string& path) {
  if (should_fail(FsCall::kStat, path, &error_)) return FileKind::kOther;
  const FileKind kind = base_.entry_kind_of(path);
  keep(kind == FileKind::kRegular, &error_);
  return kind;
}

std::unique_ptr<File> FaultyFileSystem::open_existing(const std::string& path, Access access) {
  if (should_fail(FsCall::kOpen, path, &error_)) return nullptr;
  std::unique_ptr<File> file = base_.open_existing(path, access);
  keep(file != nullptr, &error_);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file), path, node_of(path));
}

std::unique_ptr<File> FaultyFileSystem::create_truncated(const std::string& path) {
  if (should_fail(FsCall::kCreate, path, &error_)) return nullptr;
  std::unique_ptr<File> file = base_.create_truncated(path);
  keep(file != nullptr, &error_);
  if (file == nullptr) return nullptr;
  // Truncating an existing file keeps its node, and with it the old durable bytes: until the new
  // content is synced, a crash brings the old content back. A name not yet tracked gets a new,
  // empty node.
  const int node = node_of(path) >= 0 ? node_of(path) : new_node(path);
  return std::make_unique<FaultyFile>(*this, std::move(file), path, node);
}

std::unique_ptr<File> FaultyFileSystem::open_or_create(const std::string& path) {
  if (should_fail(FsCall::kCreate, path, &error_)) return nullptr;
  std::unique_ptr<File> file = base_.open_or_create(path);
  keep(file != nullptr, &error_);
  if (file == nullptr) return nullptr;
  const int node = node_of(path) >= 0 ? node_of(path) : new_node(path);
  return std::make_unique<FaultyFile>(*this, std::move(file), path, node);
}

std::unique_ptr<File> FaultyFileSystem::create_exclusive(const std::string& path) {
  if (should_fail(FsCall::kCreate, path, &error_)) return nullptr;
  std::unique_ptr<File> file = base_.create_exclusive(path);
  keep(file != nullptr, &error_);
  if (file == nullptr) return nullptr;
  // The name was free a moment ago, so this is always a new node, even if a deleted file of that
  // name is still in the durable entries.
  return std::make_unique<FaultyFile>(*this, std::move(file), path, new_node(path));
}

bool FaultyFileSystem::list_dir(const std::string& dir, std::vector<std::string>* names) {
  if (should_fail(FsCall::kList, dir, &error_)) return false;
  const bool ok = base_.list_dir(dir, names);
  keep(ok, &error_);
  return ok;
}

bool FaultyFileSystem::for_each_in_dir(const std::string& dir,
                                       const std::function<bool(const std::string&)>& each) {
  if (should_fail(FsCall::kList, dir, &error_)) return false;
  std::vector<std::string> names;
  const bool ok = base_.list_dir(dir, &names);
  keep(ok, &error_);
  if (!ok) return false;
  for (const std::string& name : names) {
    if (!each(name)) return false;
  }
  return true;
}

bool FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  if (should_fail(FsCall::kRename, from + " -> " + to, &error_)) return false;
  const bool ok = base_.rename(from, to);
  keep(ok, &error_);
  const std::string from_name = crash_name(from), to_name = crash_name(to);
  // Moves the name in the live entries alone. If a temporary file with node 3 replaces a file with
  // node 0, durable_entries still maps the name to 0, so a crash before sync_dir() brings the old
  // file back.
  if (ok && !from_name.empty() && !to_name.empty() && crash_.entries.count(from_name)) {
    crash_.entries[to_name] = crash_.entries[from_name];
    crash_.entries.erase(from_name);
  }
  return ok;
}

bool FaultyFileSystem::unlink(const std::string& path) {
  if (should_fail(FsCall::kUnlink, path, &error_)) return false;
  const bool ok = base_.unlink(path);
  keep(ok, &error_);
  // The durable entry stays, so the file returns after a crash unless sync_dir() came first.
  if (ok) crash_.entries.erase(crash_name(path));
  return ok;
}

bool FaultyFileSystem::link(const std::string& from, const std::string& to) {
  if (should_fail(FsCall::kCreate, from + " => " + to, &error_)) return false;
  const bool ok = base_.link(from, to);
  keep(ok, &error_);
  const std::string from_name = crash_name(from), to_name = crash_name(to);
  if (ok && !from_name.empty() && !to_name.empty() && crash_.entries.count(from_name)) {
    crash_.entries[to_name] = crash_.entries[from_name];
  }
  return ok;
}

int64_t FaultyFileSystem::seconds_since_change(const std::string& path) {
  if (should_fail(FsCall::kStat, path, &error_)) return -1;
  return base_.seconds_since_change(path);
}

bool FaultyFileSystem::sync_dir(const std::string& dir) {
  if (should_fail(FsCall::kSyncDir, dir, &error_)) return false;
  const bool ok = base_.sync_dir(dir);
  keep(ok, &error_);
  if (ok && !crash_.dir.empty() && dir == crash_.dir && !crash_.tree) {
    crash_.durable_entries = crash_.entries;
  } else if (ok && crash_.tree && (dir == crash_.dir || !crash_name(dir + "/x").empty())) {
    // The names directly in that folder.
    const std::string inside = dir == crash_.dir ? "" : crash_name(dir) + "/";
    const auto directly = [&inside](const std::string& name) {
      return name.rfind(inside, 0) == 0 && name.find('/', inside.size()) == std::string::npos;
    };
    for (auto it = crash_.durable_entries.begin(); it != crash_.durable_entries.end();) {
      it = directly(it->first) ? crash_.durable_entries.erase(it) : std::next(it);
    }
    for (const auto& [name, node] : crash_.entries) {
      if (directly(name)) crash_.durable_entries[name] = node;
    }
  }
  return ok;
}

void FaultyFileSystem::crash_tree_at(const std::string& dir, int64_t n) {
  reset_counts();
  crash_ = Crash{};
  crash_.dir = dir;
  crash_.tree = true;
  crash_.at = n;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = fs::relative(e.path(), dir, ec).string();
    crash_.durable.push_back(file_bytes(e.path().string()));
    crash_.entries[name] = static_cast<int>(crash_.durable.size()) - 1;
  }
  crash_.durable_entries = crash_.entries;
}

void FaultyFileSystem::move_folder_entries(const std::string& from, const std::string& to) {
  const std::string from_name = crash_name(from), to_name = crash_name(to);
  if (!crash_.tree || from_name.empty() || to_name.empty()) return;
  for (std::map<std::string, int>* map : {&crash_.entries, &crash_.durable_entries}) {
    std::map<std::string, int> moved;
    for (auto it = map->begin(); it != map->end();) {
      if (it->first.rfind(from_name + "/", 0) == 0) {
        moved[to_name + it->first.substr(from_name.size())] = it->second;
        it = map->erase(it);
      } else {
        ++it;
      }
    }
    map->insert(moved.begin(), moved.end());
  }
}

void FaultyFileSystem::swap_folder_entries(const std::string& a, const std::string& b) {
  if (!crash_.tree || crash_name(a).empty() || crash_name(b).empty()) return;
  const std::string aside = a + ".swapping";
  move_folder_entries(a, aside);
  move_folder_entries(b, a);
  move_folder_entries(aside, b);
}

// Starts crash mode: the regular files now in dir count as safely on disk, and the n-th call from
// here and all after it fail. With n of 0 nothing fails, but syncs are still tracked. Call it
// before the program opens its files, since a file opened earlier has no node in this record.
void FaultyFileSystem::crash_at(const std::string& dir, int64_t n) {
  reset_counts();
  crash_ = Crash{};
  crash_.dir = dir;
  crash_.at = n;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = e.path().filename().string();
    crash_.durable.push_back(file_bytes(e.path().string()));
    // The node is the index of the bytes just added, so the first file gets 0.
    crash_.entries[name] = static_cast<int>(crash_.durable.size()) - 1;
  }
  crash_.durable_entries = crash_.entries;
}

void FaultyFileSystem::lose_unsynced(const std::string& ahead) {
  ASSERT_FALSE(crash_.dir.empty()) << "crash mode was never armed";
  if (!ahead.empty()) {
    const auto now = crash_.entries.find(ahead);
    if (now == crash_.entries.end()) {
      crash_.durable_entries.erase(ahead);
    } else {
      crash_.durable_entries[ahead] = now->second;
    }
  }
  std::error_code ec;
  std::set<std::string> on_disk;
  if (crash_.tree) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(crash_.dir, ec)) {
      if (e.is_regular_file(ec)) on_disk.insert(fs::relative(e.path(), crash_.dir, ec).string());
    }
  }
  for (const fs::directory_entry& e : fs::directory_iterator(crash_.dir, ec)) {
    if (!crash_.tree && e.is_regular_file(ec)) on_disk.insert(e.path().filename().string());
  }
  for (const std::string& name : on_disk) {
    const std::string path = crash_.dir + "/" + name;
    const auto kept = crash_.durable_entries.find(name);
    if (kept != crash_.durable_entries.end() &&
        crash_.durable[static_cast<size_t>(kept->second)] == file_bytes(path)) {
      continue;
    }
    fs::remove(path, ec);
  }
  for (const auto& [name, node] : crash_.durable_entries) {
    const std::string path = crash_.dir + "/" + name;
    if (fs::exists(path, ec)) continue;
    if (crash_.tree) fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string& bytes = crash_.durable[static_cast<size_t>(node)];
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  crash_ = Crash{};
}

std::string FaultyFileSystem::crash_name(const std::string& path) const {
  if (crash_.dir.empty()) return "";
  if (crash_.tree) {
    if (path.size() <= crash_.dir.size() + 1 || path.rfind(crash_.dir + "/", 0) != 0) return "";
    return path.substr(crash_.dir.size() + 1);
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || path.substr(0, slash) != crash_.dir) return "";
  return path.substr(slash + 1);
}

int FaultyFileSystem::node_of(const std::string& path) const {
  // No entry has an empty name, so paths outside the crash directory end up at -1.
  const auto at = crash_.entries.find(crash_name(path));
  return at == crash_.entries.end() ? -1 : at->second;
}

int FaultyFileSystem::new_node(const std::string& path) {
  const std::string name = crash_name(path);
  if (name.empty()) return -1;
  // A new file has nothing on the disk until its first sync.
  crash_.durable.emplace_back();
  // Nodes are only ever appended while crash mode lasts, so the numbers held by open files and
  // durable entries stay valid.
  const int node = static_cast<int>(crash_.durable.size()) - 1;
  crash_.entries[name] = node;
  return node;
}

void FaultyFileSystem::synced(int node, File& file) {
  // Untracked files have node -1, and a file still open after lose_unsynced() may hold a number
  // beyond the emptied list.
  if (node < 0 || static_cast<size_t>(node) >= crash_.durable.size()) return;
  // The whole file is copied, as a sync covers all earlier writes to it, whichever handle made
  // them.
  const int64_t size = file.size();
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  const int64_t got =
      bytes.empty() ? 0 : file.read_at(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  bytes.resize(static_cast<size_t>(got > 0 ? got : 0));
  crash_.durable[static_cast<size_t>(node)] = std::move(bytes);
}

bool FaultyFileSystem::is_folder(const std::string& path) {
  // Folder operations share the kFolder count; the verb in the text tells them apart in the log,
  // and the path after it can still be matched by names_file().
  if (should_fail(FsCall::kFolder, "is_folder " + path, &error_)) return false;
  return base_.is_folder(path);
}

bool FaultyFileSystem::make_folder(const std::string& path) {
  if (should_fail(FsCall::kFolder, "make " + path, &error_)) return false;
  const bool ok = base_.make_folder(path);
  keep(ok, &error_);
  return ok;
}

bool FaultyFileSystem::share_folder(const std::string& path, bool shared) {
  if (should_fail(FsCall::kFolder, (shared ? "share " : "unshare ") + path, &error_)) return false;
  const bool ok = base_.share_folder(path, shared);
  keep(ok, &error_);
  return ok;
}

bool FaultyFileSystem::remove_folder(const std::string& path) {
  if (should_fail(FsCall::kFolder, "remove " + path, &error_)) return false;
  const bool ok = base_.remove_folder(path);
  keep(ok, &error_);
  return ok;
}

bool FaultyFileSystem::rename_folder(const std::string& from, const std::string& to) {
  if (should_fail(FsCall::kFolder, "rename " + from + " -> " + to, &error_)) return false;
  const bool ok = base_.rename_folder(from, to);
  keep(ok, &error_);
  if (ok) move_folder_entries(from, to);
  return ok;
}

bool FaultyFileSystem::exchange_folders(const std::string& a, const std::string& b) {
  if (should_fail(FsCall::kFolder, "exchange " + a + " <-> " + b, &error_)) return false;
  const bool ok = base_.exchange_folders(a, b);
  keep(ok, &error_);
  if (ok) swap_folder_entries(a, b);
  return ok;
}

bool FaultyFileSystem::sync_file_system(const std::string& path) {
  if (should_fail(FsCall::kSync, "file system of " + path, &error_)) return false;
  const bool ok = base_.sync_file_system(path);
  keep(ok, &error_);
  // Every file and every name of the crash folder is on the disk now.
  if (ok && !crash_.dir.empty()) {
    for (const auto& [name, node] : crash_.entries) {
      if (node >= 0 && static_cast<size_t>(node) < crash_.durable.size()) {
        crash_.durable[static_cast<size_t>(node)] = file_bytes(crash_.dir + "/" + name);
      }
    }
    crash_.durable_entries = crash_.entries;
  }
  return ok;
}

std::string FaultyFileSystem::real_path(const std::string& path) {
  if (should_fail(FsCall::kStat, "real path " + path, &error_)) return "";
  std::string resolved = base_.real_path(path);
  // An empty result is the base's sign of failure, so that is when its error is taken over.
  keep(!resolved.empty(), &error_);
  return resolved;
}

}  // namespace zobek::test
