// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/door_dir.h"

#include <utility>
#include <vector>

#include "shared/text.h"

namespace zobek {

DoorDir::DoorDir(std::string root, FileSystem* fs) : root_(std::move(root)), fs_(fs) {}

// The copy shares the same file system pointer and owns neither it nor the lock. The DoorDir it
// was made from stays as it was, so stores through that one take no lock added here.
DoorDir DoorDir::with_lock(DoorLock* lock) const {
  DoorDir locked = *this;
  locked.lock_ = lock;
  return locked;
}

std::string DoorDir::path_of(std::string_view name) const {
  std::string exact = root_;
  if (exact.empty() || exact.back() != '/') exact.push_back('/');
  exact.append(name);
  // Only bare names are looked up by case; a path is taken as it stands.
  if (name.empty() || name.find('/') != std::string_view::npos) return exact;
  // The exact spelling wins; so does a look that fails, which must not send
  // the caller to another file.
  if (fs_->entry_kind_of(exact) != FileKind::kMissing) return exact;
  // The directory is listed only once the exact spelling was found missing, so a name spelled as
  // on disk costs a single look.
  std::vector<std::string> entries;
  if (!fs_->list_dir(root_.empty() ? "." : root_, &entries)) return exact;
  // Of several spellings that differ only in case, the first in byte order
  // is taken, so that every call and both programs reach the same file.
  std::string found;
  for (const std::string& entry : entries) {
    // For "ADM.SCR" with the entries "adm.scr" and "Adm.Scr", the second is taken, since 'A' (65)
    // sorts before 'a' (97). The order in which list_dir gives the entries does not matter.
    if (same_ignoring_case(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  if (found.empty()) return exact;
  // The path built above ends with the name, so cutting off its length leaves the root and slash:
  // "/bbs/ADM.SCR" has 12 characters, less 7 gives "/bbs/", and the entry's own spelling is added.
  return exact.substr(0, exact.size() - name.size()) + found;
}

bool DoorDir::exists(std::string_view name) const {
  return fs_->entry_kind_of(path_of(name)) != FileKind::kMissing;
}

bool DoorDir::file_exists(std::string_view name, FileFailure* failure) const {
  // Only the open answers the question; a failed close of a descriptor that
  // did open changes nothing about the file.
  const std::unique_ptr<File> file = open(name, FileSystem::Access::kReadWrite, failure);
  if (file == nullptr) return false;
  file->close();
  return true;
}

bool DoorDir::read_only(std::string_view name) const {
  return fs_->kind_of(path_of(name)) == FileKind::kReadOnly;
}

int64_t DoorDir::size_of(std::string_view name, FileFailure* failure) const {
  const std::string path = path_of(name);
  const std::unique_ptr<File> file = open_path(path, FileSystem::Access::kRead, failure);
  if (file == nullptr) return -1;
  const int64_t size = file->size();
  if (size < 0) {
    // The error is taken before the close, so that the close cannot put another one in its place.
    fail(failure, path, FileStep::kSize, file->last_error());
    file->close();
    return -1;
  }
  if (!file->close()) {
    fail(failure, path, FileStep::kClose, file->last_error());
    return -1;
  }
  return size;
}

std::unique_ptr<File> DoorDir::open(std::string_view name, FileSystem::Access access,
                                    FileFailure* failure) const {
  return open_path(path_of(name), access, failure);
}

std::unique_ptr<File> DoorDir::create(std::string_view name, FileFailure* failure) const {
  return create_path(path_of(name), failure);
}

std::unique_ptr<File> DoorDir::open_path(const std::string& path, FileSystem::Access access,
                                         FileFailure* failure) const {
  std::unique_ptr<File> file = fs_->open_existing(path, access);
  // A failed open leaves no File to ask, so the reason comes from the file system, and must be
  // fetched before another call on it.
  if (file == nullptr) fail(failure, path, FileStep::kOpen, fs_->last_error());
  return file;
}

std::unique_ptr<File> DoorDir::create_path(const std::string& path, FileFailure* failure) const {
  std::unique_ptr<File> file = fs_->create_truncated(path);
  if (file == nullptr) fail(failure, path, FileStep::kCreate, fs_->last_error());
  return file;
}

bool DoorDir::erase(std::string_view name, FileFailure* failure) const {
  const std::string path = path_of(name);
  return fs_->unlink(path) || fail(failure, path, FileStep::kErase, fs_->last_error());
}

bool DoorDir::rename_entry(std::string_view from, std::string_view to,
                           FileFailure* failure) const {
  const std::string from_path = path_of(from);
  const std::string to_path = path_of(to);
  return fs_->rename(from_path, to_path) ||
         fail(failure, from_path + " -> " + to_path, FileStep::kRename, fs_->last_error());
}

bool DoorDir::rename(std::string_view from, std::string_view to, FileFailure* failure) const {
  if (!rename_entry(from, to, failure)) return false;
  const std::string to_path = path_of(to);
  // The new name is durable only once the folder itself is on the disk.
  const std::string folder = folder_of(to_path);
  return fs_->sync_dir(folder) || fail(failure, folder, FileStep::kSync, fs_->last_error());
}

bool DoorDir::sync_entries(FileFailure* failure) const {
  const std::string folder = root_.empty() ? "." : root_;
  return fs_->sync_dir(folder) || fail(failure, folder, FileStep::kSync, fs_->last_error());
}

bool DoorDir::list(std::vector<std::string>* names, FileFailure* failure) const {
  const std::string folder = root_.empty() ? "." : root_;
  return fs_->list_dir(folder, names) || fail(failure, folder, FileStep::kList, fs_->last_error());
}

bool DoorDir::read_all(std::string_view name, std::string* out, FileFailure* failure) const {
  const std::string path = path_of(name);
  const std::unique_ptr<File> file = open_path(path, FileSystem::Access::kRead, failure);
  if (file == nullptr) return false;
  // The bytes gather in a local string and reach *out only after the last read and the close
  // succeeded, so a failure leaves the caller's string as it was.
  std::string bytes;
  uint8_t chunk[4096];
  int64_t got;
  // The count of bytes so far is also the next offset, so short reads are handled too. With full
  // chunks, a file of 5000 bytes gives 4096 at 0, then 904 at 4096, then 0 at 5000, which ends the
  // loop; a negative count is an error.
  while ((got = file->read_at(static_cast<int64_t>(bytes.size()), chunk, sizeof chunk)) > 0) {
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
  }
  if (got < 0) {
    fail(failure, path, FileStep::kRead, file->last_error());
    file->close();
    return false;
  }
  if (!file->close()) return fail(failure, path, FileStep::kClose, file->last_error());
  *out = std::move(bytes);
  return true;
}

bool DoorDir::write_all(std::string_view name, std::string_view bytes, FileFailure* failure) const {
  const std::string path = path_of(name);
  // The old contents are gone from here on, so a failed write can leave the file empty or cut
  // short. A caller that must keep the old bytes writes to a temp name and renames it.
  const std::unique_ptr<File> file = create_path(path, failure);
  if (file == nullptr) return false;
  if (!file->write_at(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    fail(failure, path, FileStep::kWrite, file->last_error());
    file->close();
    return false;
  }
  // The close counts as part of the write, since some systems report a delayed write error only
  // there.
  return file->close() || fail(failure, path, FileStep::kClose, file->last_error());
}

}  // namespace zobek
