// ZOBEK.LCK, the lock file through which the doors of every node and the
// maintenance utility share the door directory. Its bytes are never written;
// POSIX record locks on them say who is using what:
//   byte 0        the session: each door holds it shared from start-up to
//                 its end; the utility holds it exclusive for its whole run,
//                 so it never compacts under a caller and a door never
//                 starts under a compaction
//   bytes 1..20   AD01.dat .. AD20.dat    (the numbers of their deletion
//   byte 21       MESS.DAT                 flags in DELTRK.DAT)
//   byte 22       MESSNAME.DAT
//   byte 23       DELTRK.DAT
// A door holds a data file's byte exclusively while it appends to or
// rewrites the file (or, for DELTRK.DAT, reads and replaces it), so two
// nodes never write at the same place. The kernel drops every lock of a
// process that ends, also one that crashed.
//
// The file is opened once per process and stays open for the run: closing
// any descriptor of it in the process would drop all of the process's locks
// on it (see platform/file_system.h). Nothing else opens ZOBEK.LCK; it is
// created when missing and never renamed or erased.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

inline constexpr const char* kLockFile = "ZOBEK.LCK";

class DoorLock;

// One data file's exclusive byte, held while the object lives. Holds of the
// same file in one process nest: the byte is unlocked when the last ends.
class FileHold {
 public:
  FileHold() = default;
  FileHold(FileHold&& other) noexcept;
  FileHold& operator=(FileHold&& other) noexcept;
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  ~FileHold() { release(); }

  void release();

 private:
  friend class DoorLock;
  DoorLock* lock_ = nullptr;
  int byte_ = -1;
};

class DoorLock {
 public:
  // Opens the directory's ZOBEK.LCK, creating it when missing; nullptr when
  // it can be neither opened for writing nor created (*failure says why).
  static std::unique_ptr<DoorLock> open(const DoorDir& dir, FileFailure* failure = nullptr);

  ~DoorLock();  // closes the file, which drops every lock of the process
  DoorLock(const DoorLock&) = delete;
  DoorLock& operator=(const DoorLock&) = delete;

  // Takes the session byte in the mode (never waits): kBusy while another
  // process holds it in a mode that keeps this one out.
  LockResult try_session(LockMode mode);
  // Who keeps `mode` out of the session byte; false when nobody does.
  bool session_holder(LockMode mode, LockHolder* holder);

  // Waits for the data file's byte and holds it in *hold. False when the
  // name is not one of the data files or the lock cannot be had.
  bool hold_file(std::string_view name, FileHold* hold);

  // The byte of a data file (1..23), -1 for any other name. Names are
  // matched ignoring letter case, as DoorDir reaches them.
  static int byte_of(std::string_view name);

  // The lock file's path, and why its last failing call failed.
  const std::string& path() const { return path_; }
  IoError last_error() const { return file_->last_error(); }

 private:
  friend class FileHold;
  static constexpr int kSessionByte = 0;
  static constexpr int kBytes = 24;

  DoorLock(std::unique_ptr<File> file, std::string path)
      : file_(std::move(file)), path_(std::move(path)) {}
  void release(int byte);

  std::unique_ptr<File> file_;
  std::string path_;
  std::array<int, kBytes> holds_{};
};

// Holds the file's byte when dir carries a lock and the file is one of the
// data files; true, holding nothing, when there is nothing to hold. False
// when the lock cannot be had, with *failure (when given) naming the lock
// file and the reason.
bool hold_for_write(const DoorDir& dir, std::string_view name, FileHold* hold,
                    FileFailure* failure = nullptr);

}  // namespace zobek
