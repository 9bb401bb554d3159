// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/deletion_flags_file.h"

#include <array>
#include <cstdint>
#include <memory>

#include "shared/door_lock.h"
#include "shared/text.h"

namespace zobek {
namespace {

using FlagBytes = std::array<uint8_t, kDeletionFlagsSize>;

enum class Current { kMissing, kRead, kDamaged, kFailed };

// What was wrong with a DELTRK.DAT of `size` bytes that held `bytes`.
std::string damage_of(int64_t size, const FlagBytes& bytes) {
  const std::string what =
      " (a DELTRK.DAT is 22 flags of 0 and 1): taken as missing, every flag raised";
  if (size != static_cast<int64_t>(kDeletionFlagsSize)) {
    return text_of_number(size) + " bytes" + what;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] > 1) {
      return "flag " + text_of_number(static_cast<int64_t>(i) + 1) + " is " +
             text_of_number(bytes[i]) + what;
    }
  }
  return what;
}

// Whether the file at path, which is there, opens for writing: the sysop's
// read-only mark, or a folder in its place, keeps it as it is.
bool writable(const DoorDir& dir, const std::string& path, FileFailure* failure) {
  const std::unique_ptr<File> file = dir.open_path(path, FileSystem::Access::kReadWrite, failure);
  if (file == nullptr) return false;
  file->close();
  return true;
}

// The flags DELTRK.DAT holds now, for a replacement of it. Something of
// that name that cannot be opened for writing (read only, a folder, no
// permission) fails: the replacement's rename would wipe its flags.
Current read_current(const DoorDir& dir, const std::string& path, FlagBytes& bytes,
                     FileFailure* failure, FileFailure* repaired) {
  if (dir.fs().entry_kind_of(path) == FileKind::kMissing) return Current::kMissing;
  const std::unique_ptr<File> file = dir.open_path(path, FileSystem::Access::kReadWrite, failure);
  if (file == nullptr) return Current::kFailed;
  const int64_t size = file->size();
  FlagBytes got{};
  int64_t read = 0;
  if (size < 0) {
    fail(failure, path, FileStep::kSize, file->last_error());
  } else if (size == static_cast<int64_t>(kDeletionFlagsSize)) {
    read = file->read_at(0, got.data(), got.size());
    if (read < 0) fail(failure, path, FileStep::kRead, file->last_error());
  }
  if (size < 0 || read < 0) {
    file->close();
    return Current::kFailed;
  }
  if (!file->close()) {
    fail(failure, path, FileStep::kClose, file->last_error());
    return Current::kFailed;
  }
  bool whole = read == static_cast<int64_t>(got.size());
  for (const uint8_t flag : got) whole = whole && flag <= 1;
  if (!whole) {
    fail(repaired, path, FileStep::kRead, IoError(0, damage_of(size, got)));
    return Current::kDamaged;
  }
  bytes = got;
  return Current::kRead;
}

// Writes the bytes to a temp file of the caller's own, makes them durable
// and puts the file in place of DELTRK.DAT.
bool replace_through(const DoorDir& dir, const std::string& temp_name, const FlagBytes& bytes,
                     FileFailure* failure) {
  // Only this process (or the utility, alone in the directory) ever uses
  // the name; one left by a crash of an earlier holder is its to clear.
  if (dir.exists(temp_name) && !dir.erase(temp_name, failure)) return false;
  const std::string temp_path = dir.path_of(temp_name);
  std::unique_ptr<File> temp = dir.fs().create_exclusive(temp_path);
  if (temp == nullptr) return fail(failure, temp_path, FileStep::kCreate, dir.fs().last_error());
  FileFailure why;
  bool ok = (temp->write_at(0, bytes.data(), bytes.size()) ||
             fail(&why, temp_path, FileStep::kWrite, temp->last_error())) &&
            // The flags must be on the disk before their name can stand for
            // DELTRK.DAT.
            (temp->sync() || fail(&why, temp_path, FileStep::kSync, temp->last_error()));
  const bool closed = temp->close();
  if (ok && !closed) ok = fail(&why, temp_path, FileStep::kClose, temp->last_error());
  ok = ok && dir.rename(temp_name, kDeletionFlagsFile, &why);
  if (!ok) {
    dir.erase(temp_name);
    return fail(failure, why);
  }
  return true;
}

}  // namespace

std::string deletion_flags_merge_file(int64_t process_id) {
  return "DELTRK." + std::to_string(process_id) + ".TMP";
}

namespace {

// The process id in a name "DELTRK.<id><tail>" (letter case ignored); -1
// for any other name.
int64_t process_in_name(std::string_view name, std::string_view tail) {
  constexpr std::string_view kHead = "DELTRK.";
  if (name.size() <= kHead.size() + tail.size() ||
      !same_ignoring_case(name.substr(0, kHead.size()), kHead) ||
      !same_ignoring_case(name.substr(name.size() - tail.size()), tail)) {
    return -1;
  }
  const std::string_view digits =
      name.substr(kHead.size(), name.size() - kHead.size() - tail.size());
  if (digits.size() > 18) return -1;
  int64_t id = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    id = id * 10 + (c - '0');
  }
  return id;
}

}  // namespace

int64_t merge_file_process(std::string_view name) { return process_in_name(name, ".TMP"); }

bool load_deletion_flags_file(const DoorDir& dir, DeletionFlags& flags, FileFailure* failure,
                              FileFailure* repaired) {
  // Two nodes finding the file missing at once would both create it, and
  // one could read it empty between the other's creation and write.
  FileHold hold;
  if (!hold_for_write(dir, kDeletionFlagsFile, &hold, failure)) return false;
  const std::string path = dir.path_of(kDeletionFlagsFile);
  FlagBytes bytes;
  switch (read_current(dir, path, bytes, failure, repaired)) {
    case Current::kFailed:
      return false;
    case Current::kRead:
      flags.bytes = bytes;
      return true;
    case Current::kMissing:
    case Current::kDamaged:
      // A missing file is made with every flag raised, so the next
      // maintenance run works through every file.
      bytes.fill(1);
      break;
  }
  if (!replace_through(dir, deletion_flags_merge_file(dir.fs().process_id()), bytes, failure)) {
    return false;
  }
  flags.bytes = bytes;
  return true;
}

DeletionFlagsLook look_at_deletion_flags_file(const DoorDir& dir, DeletionFlags* flags,
                                              FileFailure* failure, FileFailure* damage) {
  // No lock: DELTRK.DAT only ever changes by a rename, so a read sees the
  // old file or the new one.
  FlagBytes bytes;
  switch (read_current(dir, dir.path_of(kDeletionFlagsFile), bytes, failure, damage)) {
    case Current::kFailed:
      return DeletionFlagsLook::kFailed;
    case Current::kRead:
      flags->bytes = bytes;
      return DeletionFlagsLook::kRead;
    case Current::kMissing:
      flags->bytes.fill(1);
      return DeletionFlagsLook::kMissing;
    case Current::kDamaged:
      flags->bytes.fill(1);
      return DeletionFlagsLook::kDamaged;
  }
  return DeletionFlagsLook::kFailed;
}

bool merge_deletion_flags_file(const DoorDir& dir, const DeletionFlags& loaded,
                               const DeletionFlags& flags, FileFailure* failure,
                               FileFailure* repaired) {
  bool raised = false;
  for (size_t i = 0; i < flags.bytes.size(); ++i) {
    raised = raised || (flags.bytes[i] != 0 && loaded.bytes[i] == 0);
  }
  // Nothing to add: DELTRK.DAT is not touched, so a disk that filled up
  // during the session cannot fail a store that never happens.
  if (!raised) return true;
  // Whatever stops the merge, the flags wait in the node's own file for the
  // utility.
  const auto keep = [&] {
    keep_raised_flags(dir, loaded, flags);
    return false;
  };
  FileHold hold;
  if (!hold_for_write(dir, kDeletionFlagsFile, &hold, failure)) return keep();
  const std::string path = dir.path_of(kDeletionFlagsFile);
  FlagBytes bytes = flags.bytes;
  switch (read_current(dir, path, bytes, failure, repaired)) {
    case Current::kFailed:
      return keep();
    case Current::kMissing:
      break;
    case Current::kDamaged:
      bytes.fill(1);
      break;
    case Current::kRead:
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (flags.bytes[i] != 0 && loaded.bytes[i] == 0) bytes[i] = 1;
      }
      break;
  }
  return replace_through(dir, deletion_flags_merge_file(dir.fs().process_id()), bytes, failure) ||
         keep();
}

std::string kept_flags_file(int64_t process_id) {
  return "DELTRK." + std::to_string(process_id) + ".FLG";
}

bool is_kept_flags_file(std::string_view name) { return process_in_name(name, ".FLG") >= 0; }

bool keep_raised_flags(const DoorDir& dir, const DeletionFlags& loaded, const DeletionFlags& flags,
                       FileFailure* failure) {
  const std::string name = kept_flags_file(dir.fs().process_id());
  FlagBytes bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = flags.bytes[i] != 0 && loaded.bytes[i] == 0 ? 1 : 0;
  }
  // The flags an earlier session of this process kept stay kept.
  if (dir.exists(name)) {
    FlagBytes earlier;
    FileFailure damage;
    switch (read_current(dir, dir.path_of(name), earlier, failure, &damage)) {
      case Current::kFailed:
        return false;
      case Current::kRead:
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = bytes[i] | earlier[i];
        break;
      case Current::kMissing:
        break;
      case Current::kDamaged:
        bytes.fill(1);
        break;
    }
  }
  // Written in place: a file cut short by a crash is not 22 flags, and such
  // a kept file raises every flag, which is always safe.
  const std::string path = dir.path_of(name);
  std::unique_ptr<File> file = dir.create(name, failure);
  if (file == nullptr) return false;
  FileFailure why;
  bool ok = (file->write_at(0, bytes.data(), bytes.size()) ||
             fail(&why, path, FileStep::kWrite, file->last_error())) &&
            (file->sync() || fail(&why, path, FileStep::kSync, file->last_error()));
  const bool closed = file->close();
  if (ok && !closed) ok = fail(&why, path, FileStep::kClose, file->last_error());
  // The new name must reach the disk too.
  ok = ok && dir.sync_entries(&why);
  return ok || fail(failure, why);
}

bool raise_kept_flags(const DoorDir& dir, DeletionFlags* flags, std::vector<std::string>* kept,
                      FileFailure* failure) {
  std::vector<std::string> names;
  if (!dir.list(&names, failure)) return false;
  for (const std::string& name : names) {
    if (!is_kept_flags_file(name)) continue;
    FlagBytes bytes;
    FileFailure damage;
    switch (read_current(dir, dir.path_of(name), bytes, failure, &damage)) {
      case Current::kFailed:
        return false;
      case Current::kMissing:
        continue;  // gone since the listing
      case Current::kDamaged:
        bytes.fill(1);
        break;
      case Current::kRead:
        break;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != 0) flags->bytes[i] = 1;
    }
    kept->push_back(name);
  }
  return true;
}

bool save_deletion_flags_file(const DoorDir& dir, const DeletionFlags& flags,
                              FileFailure* failure) {
  // The rename below would replace a read-only DELTRK.DAT too; the sysop's
  // read-only mark must keep it as it is.
  const std::string path = dir.path_of(kDeletionFlagsFile);
  if (dir.fs().entry_kind_of(path) != FileKind::kMissing && !writable(dir, path, failure)) {
    return false;
  }
  return replace_through(dir, kDeletionFlagsTempFile, flags.bytes, failure);
}

bool remove_dead_merge_files(const DoorDir& dir, std::vector<std::string>* removed,
                             FileFailure* failure) {
  std::vector<std::string> names;
  if (!dir.list(&names, failure)) return false;
  const int64_t self = dir.fs().process_id();
  bool ok = true;
  for (const std::string& name : names) {
    const int64_t owner = merge_file_process(name);
    // A running process may be between its temp file and the rename.
    if (owner < 0 || owner == self || dir.fs().process_running(owner)) continue;
    FileFailure why;
    if (dir.erase(name, &why)) {
      removed->push_back(name);
    } else if (ok && !why.error.missing()) {  // gone already: nothing to remove
      ok = fail(failure, why);
    }
  }
  return ok;
}

}  // namespace zobek
