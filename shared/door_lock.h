// SPDX-License-Identifier: GPL-2.0-or-later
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
//   byte 24       CALLERS.DAT
// A door holds a data file's byte exclusively while it appends to or
// rewrites the file (or, for DELTRK.DAT, reads and replaces it), so two
// nodes never write at the same place. The kernel drops every lock of a
// process that ends, also one that crashed.
//
// The file is opened once per process and stays open for the run: closing
// any descriptor of it in the process would drop all of the process's locks
// on it (see platform/file_system.h). Nothing else opens ZOBEK.LCK; it is
// created when missing and never renamed or erased.
//
// No wait for a data file's byte lasts for ever: a node that was stopped
// (SIGSTOP, a hung disk) while it held one must not stop every other node.
// The wait tries the lock without blocking, again every kFileLockPollMs on
// the program's clock, for at most kFileLockWaitMs; a lock held by a process
// that died is no problem at all, since the kernel dropped it with the
// process.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

inline constexpr const char* kLockFile = "ZOBEK.LCK";
inline constexpr int64_t kFileLockWaitMs = 30 * 1000;
inline constexpr int64_t kFileLockPollMs = 20;

// How the waits for data files' bytes pass.
struct LockWaits {
  // The clock the wait looks at and sleeps on; without one a byte held by
  // another process is not waited for.
  Clock* clock = nullptr;
  // Asked while the wait goes on: true when the session must end (the
  // caller is gone, the program is being stopped). The wait then gives up
  // at once.
  std::function<bool()> ending;
  // Told one line for the sysop when a wait reached its bound: the file,
  // the step ("lock"), how long and who holds the byte.
  std::function<void(const std::string&)> report;
};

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

  void set_waits(LockWaits waits) { waits_ = std::move(waits); }

  // Waits for the data file's byte, as set_waits says, and holds it in
  // *hold. False when the name is not one of the data files, the lock
  // cannot be had, the wait reached its bound (reported) or gave up for the
  // session's end.
  bool hold_file(std::string_view name, FileHold* hold);

  // The last wait for a byte gave up because the session was ending: the
  // step that asked for it failed without any fault of the file.
  bool last_wait_gave_up() const { return gave_up_; }
  // The last wait for a byte reached its bound, and the words for it: "not
  // granted in 30 s (byte 3 of PATH is held by process 4242)".
  bool last_wait_timed_out() const { return timed_out_; }
  const std::string& timeout_reason() const { return timeout_reason_; }

  // The byte of a data file (1..24), -1 for any other name. Names are
  // matched ignoring letter case, as DoorDir reaches them.
  static int byte_of(std::string_view name);

  // The lock file's path, and why its last failing call failed.
  const std::string& path() const { return path_; }
  IoError last_error() const { return file_->last_error(); }

 private:
  friend class FileHold;
  static constexpr int kSessionByte = 0;
  static constexpr int kBytes = 25;

  DoorLock(const DoorDir& dir, std::unique_ptr<File> file, std::string path);
  // Takes the byte, waiting as set_waits says; false when it was not had.
  bool wait_for(int byte, std::string_view name);
  void report_timeout(int byte, std::string_view name, int64_t waited_ms);
  void release(int byte);

  DoorDir dir_;
  std::unique_ptr<File> file_;
  std::string path_;
  std::array<int, kBytes> holds_{};
  LockWaits waits_;
  bool gave_up_ = false;
  bool timed_out_ = false;
  std::string timeout_reason_;
};

// Holds the file's byte when dir carries a lock and the file is one of the
// data files; true, holding nothing, when there is nothing to hold. False
// when the lock cannot be had, with *failure (when given) naming the lock
// file and the reason.
bool hold_for_write(const DoorDir& dir, std::string_view name, FileHold* hold,
                    FileFailure* failure = nullptr);

}  // namespace zobek
