// SPDX-License-Identifier: GPL-2.0-or-later
// What went wrong with a file, for the sysop: the file's path, the step that
// failed and the reason (the system's error number or a fault found in the
// file). The code that knows the path and the step builds it where the call
// failed, and it travels up unchanged to the door's error screen and the
// utility's messages, which write it as one line:
//   /opt/bbs/doors/zobek/AD01.dat: write: No space left on device
#pragma once

#include <string>

#include "platform/file_system.h"

namespace zobek {

enum class FileStep {
  kNone,  // nothing failed
  kLook,  // what stands at the path
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kSize,
  kSync,
  kTruncate,
  kClose,
  kRename,
  kErase,
  kList,
  kLock,
};

// "open", "write", ...; "" for kNone.
const char* file_step_name(FileStep step);

struct FileFailure {
  std::string path;  // as the DoorDir reached it; "from -> to" for a rename
  FileStep step = FileStep::kNone;
  IoError error;

  bool failed() const { return step != FileStep::kNone; }
  // "path: step: reason"; "" when nothing failed.
  std::string text() const;
};

// Fills *out (when out is not null) and returns false, so that a failing
// path can end with `return fail(out, ...)`.
bool fail(FileFailure* out, std::string path, FileStep step, IoError error);
// Copies a failure already built to *out, when out is not null; false.
bool fail(FileFailure* out, const FileFailure& failure);

}  // namespace zobek
