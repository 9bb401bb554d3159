// SPDX-License-Identifier: GPL-2.0-or-later
// The file system as both programs see it: what stands at a path, opening,
// creating, listing, renaming and erasing, and an open file read and written
// at offsets. shared/ reaches the disk only through this interface, so a test
// can hand DoorDir a wrapper that counts the calls or fails any one of them.
//
// Every call reports failure through its return value (false, -1 or
// nullptr); none throws. Each File and the FileSystem keep the reason of
// their last failing call (last_error(): the errno value, or a refusal of
// the interface's own in words), so that the layer that knows the file and
// the step can tell the sysop why. Implementations keep DOS's read-only
// attribute: a regular file whose write permission bits are all clear is
// never opened for writing, created over, erased or renamed over, also for
// root.
//
// Advisory locks on byte ranges belong to File: POSIX record locks, which
// the kernel drops when the process ends and which a lock daemon carries
// between machines that share the folder over NFS. They belong to the
// process, not to the File: closing ANY descriptor of the file in the process
// drops every lock the process holds on it, and two Files of one process
// never keep each other out. A lock file is therefore opened once per
// process and kept open for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zobek {

// Why a call failed: the system's error number, or a refusal of this
// interface's own (the read-only rule, a folder where a file was wanted),
// or a fault found in a file's content, told in words.
class IoError {
 public:
  IoError() = default;  // no reason known
  explicit IoError(int code) : code_(code) {}
  IoError(int code, std::string words) : code_(code), words_(std::move(words)) {}

  // The errno value; 0 when the failure is not the system's.
  int code() const { return code_; }
  // The words given, else the system's text for the code ("No space left
  // on device"), else "reason unknown".
  std::string reason() const;
  // Nothing stands at the path (ENOENT, ENOTDIR).
  bool missing() const;
  // The reason for a file that should be there and is not (ENOENT).
  static IoError no_such_file();

 private:
  int code_ = 0;
  std::string words_;
};

// What stands at a path. kOther is also the answer when the look itself
// fails: a failed look must never pass for a missing file, or a caller could
// create a fresh file over records it merely could not see.
enum class FileKind { kMissing, kRegular, kReadOnly, kOther };

// A shared lock keeps out exclusive ones; an exclusive one keeps out both.
enum class LockMode { kShared, kExclusive };
enum class LockResult { kTaken, kBusy, kFailed };

// Another process's lock that stands in the way of one asked for.
struct LockHolder {
  int64_t process_id = 0;  // as the kernel reports it; 0 when unknown
  LockMode mode = LockMode::kShared;
};

class File {
 public:
  virtual ~File() = default;  // closes, dropping any failure

  // Up to n bytes at offset into buf: the count read, fewer only where the
  // file ends (0 at or past the end), -1 on failure.
  virtual int64_t read_at(int64_t offset, uint8_t* buf, size_t n) = 0;
  // All n bytes at offset, or false; after false some of them may have been
  // written.
  virtual bool write_at(int64_t offset, const uint8_t* buf, size_t n) = 0;
  // Size in bytes, -1 on failure.
  virtual int64_t size() = 0;
  // Forces the data to the disk.
  virtual bool sync() = 0;
  // Starts writing bytes [offset, offset + n) to the disk and returns
  // without waiting for them. Only a hint that lets a long copy overlap its
  // writing to the disk with its work; sync() is still what makes data
  // durable. No default: each file says what it does with it.
  virtual void start_sync(int64_t offset, int64_t n) = 0;
  // Cuts (or extends with zero bytes) the file to size bytes.
  virtual bool truncate(int64_t size) = 0;
  // Closes; a second call does nothing and returns true. After close every
  // other call fails.
  virtual bool close() = 0;

  // Locks length bytes at offset (they need not exist) in the given mode,
  // replacing what this process held on them. With wait the call blocks
  // until no other process is in the way; without it kBusy says one is.
  // kFailed: the lock cannot be had at all (no lock daemon on NFS, the file
  // opened read-only for an exclusive lock, a deadlock the kernel saw).
  virtual LockResult lock(int64_t offset, int64_t length, LockMode mode, bool wait) = 0;
  // Drops this process's locks on those bytes.
  virtual bool unlock(int64_t offset, int64_t length) = 0;
  // Whether another process holds a lock that keeps `mode` out of those
  // bytes: true with *holder filled in when one does, false when none does
  // or the question cannot be answered.
  virtual bool lock_holder(int64_t offset, int64_t length, LockMode mode, LockHolder* holder) = 0;

  // Why the last call of this file that failed did so. A file that keeps
  // no reason answers IoError(), "reason unknown".
  virtual IoError last_error() const { return IoError(); }
};

// A file kept open for appending, as a log is: each append is one write at
// the end of the file as it stands (O_APPEND), so what several processes
// append lands whole, one line after another.
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  // False with *reason (the system's words) when not all was written.
  virtual bool append(std::string_view bytes, std::string* reason) = 0;
  // Whether path still names this file: false once it was renamed away (a
  // log rotated) or removed, and the writer should open path afresh.
  virtual bool still_at(const std::string& path) = 0;
  virtual bool close(std::string* reason) = 0;
};

class FileSystem {
 public:
  enum class Access { kRead, kReadWrite };

  virtual ~FileSystem() = default;

  // What stands at path, symbolic links followed (stat).
  virtual FileKind kind_of(const std::string& path) = 0;
  // What the entry itself is (lstat): a symbolic link is kOther.
  virtual FileKind entry_kind_of(const std::string& path) = 0;

  // Opens an existing regular file; kReadWrite fails on a read-only one.
  // Nothing else (a folder, a FIFO, a device) is opened.
  virtual std::unique_ptr<File> open_existing(const std::string& path, Access access) = 0;
  // Creates the file, or empties an existing regular writable one, open for
  // reading and writing.
  virtual std::unique_ptr<File> create_truncated(const std::string& path) = 0;
  // Opens a regular writable file for reading and writing as it stands, or
  // creates it empty when nothing is at path.
  virtual std::unique_ptr<File> open_or_create(const std::string& path) = 0;
  // Creates the file, open for reading and writing, only when nothing at
  // all stands at path (not even a dangling link): the caller knows that
  // no one else writes it.
  virtual std::unique_ptr<File> create_exclusive(const std::string& path) = 0;

  // The names of a folder's entries ("." and ".." left out), in no order.
  virtual bool list_dir(const std::string& dir, std::vector<std::string>* names) = 0;
  // The same names handed to `each` one at a time, so that a folder of a
  // million entries costs no more memory than one: false when the folder
  // cannot be read, or as soon as `each` answers false. By default through
  // list_dir.
  virtual bool for_each_in_dir(const std::string& dir,
                               const std::function<bool(const std::string&)>& each) {
    std::vector<std::string> names;
    if (!list_dir(dir, &names)) return false;
    for (const std::string& name : names) {
      if (!each(name)) return false;
    }
    return true;
  }
  // Atomically puts from (a regular file, read-only or not) in the place of
  // to (missing or a regular writable file). False when the rename did not
  // happen. Like a creation or an unlink, it survives a crash only once the
  // folder has been synced (sync_dir; DoorDir::rename does both).
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // Removes a regular writable file.
  virtual bool unlink(const std::string& path) = 0;
  // Gives the regular file at from a second name, to, where nothing may
  // stand: a file written whole under a temp name appears at once, already
  // holding its bytes, and two who link to one name never both succeed.
  // Durable once the folder is synced. By default it fails.
  virtual bool link(const std::string& from, const std::string& to) {
    (void)from;
    (void)to;
    return false;
  }
  // How many seconds ago the file at path was last changed; -1 when it
  // cannot be told (then nothing may be taken for old). By default -1.
  virtual int64_t seconds_since_change(const std::string& path) {
    (void)path;
    return -1;
  }
  // Forces the folder's entries to the disk: the files created, renamed
  // into or removed from it before the call survive a crash once it has
  // returned true. No default: a file system that claimed durability it
  // does not give would hide a missing sync from every test.
  virtual bool sync_dir(const std::string& dir) = 0;

  // Why the last call of the file system (not of a File) that failed did
  // so; a look that answered kMissing or kOther leaves its reason too. A
  // file system that keeps no reason answers IoError().
  virtual IoError last_error() const { return IoError(); }

  // The running process's id, which no other running process on this
  // machine shares: it names the temp files that belong to one process.
  virtual int64_t process_id() = 0;
  // Whether a process of that id runs on this machine now. True when it
  // cannot be told, so that a live process's file is never taken for a
  // leftover of a dead one.
  virtual bool process_running(int64_t process_id) {
    (void)process_id;
    return true;
  }

  // Folders, for a job that writes a tree of its own (the web export). A
  // file system without them answers false to every call.
  //
  // The entry at path is a folder itself (lstat): a link to one is not.
  virtual bool is_folder(const std::string& path) {
    (void)path;
    return false;
  }
  // Creates a folder that only its owner can enter (see share_folder);
  // false when anything stands at path already.
  virtual bool make_folder(const std::string& path) {
    (void)path;
    return false;
  }
  // Opens the folder to those the umask lets read new files (shared), as
  // the files written into it are, or closes it to all but its owner: a
  // folder being written, or kept aside, is not for a web server's eyes.
  virtual bool share_folder(const std::string& path, bool shared) {
    (void)path;
    (void)shared;
    return false;
  }
  // Removes an empty folder.
  virtual bool remove_folder(const std::string& path) {
    (void)path;
    return false;
  }
  // Gives the folder from the name to, which nothing may hold, and syncs the
  // folder that holds to.
  virtual bool rename_folder(const std::string& from, const std::string& to) {
    (void)from;
    (void)to;
    return false;
  }
  // Swaps two folders in one step: whoever opens either path meanwhile
  // finds the old folder or the new one there, never none. Syncs the
  // folders that hold them.
  virtual bool exchange_folders(const std::string& a, const std::string& b) {
    (void)a;
    (void)b;
    return false;
  }
  // Forces every file of the file system that holds path to the disk: one
  // call for a whole tree just written, where a sync per file would cost a
  // wait per file.
  virtual bool sync_file_system(const std::string& path) {
    (void)path;
    return false;
  }

  // The absolute form of an existing path, with every symbolic link and
  // "." or ".." resolved (realpath); "" when it cannot be had. By default "".
  virtual std::string real_path(const std::string& path) {
    (void)path;
    return "";
  }

  // Adds bytes at the end of the regular writable file at path, creating it
  // when nothing is there, in one write at the end as the file stands at
  // that moment (O_APPEND): what several processes append at once lands
  // whole, one after another, never mixed, as long as each is a few
  // kilobytes at most. Opened and closed within the call, so a file renamed
  // away meanwhile (a log rotated) is created afresh. False with *reason
  // set (the system's words) when nothing or not all of it was written.
  //
  // By default it is built from the calls above, without that guarantee,
  // so a test's file system works unchanged; the real one overrides it.
  virtual bool append(const std::string& path, std::string_view bytes, std::string* reason) {
    return append_by_calls(path, bytes, reason);
  }
  // The same file kept open for many appends (a log of many lines), with the
  // same guarantee; nullptr with *reason when it cannot be opened. By
  // default nullptr with no reason: the caller then appends line by line.
  virtual std::unique_ptr<AppendFile> open_append(const std::string& path, std::string* reason) {
    (void)path;
    reason->clear();
    return nullptr;
  }

 protected:
  bool append_by_calls(const std::string& path, std::string_view bytes, std::string* reason) {
    std::unique_ptr<File> file = open_or_create(path);
    const int64_t end = file == nullptr ? -1 : file->size();
    const bool written =
        end >= 0 &&
        file->write_at(end, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const bool closed = file != nullptr && file->close();
    if (written && closed) return true;
    *reason = file == nullptr ? "cannot be opened or created" : "cannot be written";
    return false;
  }
};

// The process's real file system.
FileSystem& posix_file_system();

// The absolute path of the working folder, so that every message for the
// sysop names a file in full; "." when the folder cannot tell its own path.
std::string working_folder();

// The folder that holds path, whose sync makes a new name in it durable:
// "." for a bare name, "/" for an entry of the root.
std::string folder_of(const std::string& path);

}  // namespace zobek
