// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/file_failure.h"

#include <utility>

namespace zobek {

const char* file_step_name(FileStep step) {
  switch (step) {
    case FileStep::kNone:
      return "";
    case FileStep::kLook:
      return "look";
    case FileStep::kOpen:
      return "open";
    case FileStep::kCreate:
      return "create";
    case FileStep::kRead:
      return "read";
    case FileStep::kWrite:
      return "write";
    case FileStep::kSize:
      return "size";
    case FileStep::kSync:
      return "sync";
    case FileStep::kTruncate:
      return "truncate";
    case FileStep::kClose:
      return "close";
    case FileStep::kRename:
      return "rename";
    case FileStep::kErase:
      return "erase";
    case FileStep::kList:
      return "list";
    case FileStep::kLock:
      return "lock";
  }
  // Reached only by a value that is no enumerator, such as one cast from an integer; without a
  // default label, compilers can warn when a new step has no name.
  return "";
}

std::string FileFailure::text() const {
  if (!failed()) return "";
  return path + ": " + file_step_name(step) + ": " + error.reason();
}

// Replaces the whole of *out, so a failure already held there is lost.
bool fail(FileFailure* out, std::string path, FileStep step, IoError error) {
  if (out != nullptr) *out = FileFailure{std::move(path), step, std::move(error)};
  return false;
}

bool fail(FileFailure* out, const FileFailure& failure) {
  if (out != nullptr) *out = failure;
  return false;
}

}  // namespace zobek
