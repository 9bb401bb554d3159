// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/net/net_files.h"

namespace zobek {

bool list_folder(FileSystem& fs, const std::string& folder, std::vector<std::string>* names,
                 FileFailure* failure) {
  names->clear();
  return fs.list_dir(folder, names) || fail(failure, folder, FileStep::kList, fs.last_error());
}

std::unique_ptr<File> open_to_read(FileSystem& fs, const std::string& path, FileFailure* failure) {
  std::unique_ptr<File> file = fs.open_existing(path, FileSystem::Access::kRead);
  if (file == nullptr) fail(failure, path, FileStep::kOpen, fs.last_error());
  return file;
}

std::unique_ptr<File> create_new(FileSystem& fs, const std::string& path, FileFailure* failure) {
  std::unique_ptr<File> file = fs.create_exclusive(path);
  if (file == nullptr) fail(failure, path, FileStep::kCreate, fs.last_error());
  return file;
}

bool write_bytes(File& file, const std::string& path, int64_t offset, std::string_view bytes,
                 FileFailure* failure) {
  return file.write_at(offset, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) ||
         fail(failure, path, FileStep::kWrite, file.last_error());
}

bool sync_and_close(File& file, const std::string& path, FileFailure* failure) {
  if (!file.sync()) return fail(failure, path, FileStep::kSync, file.last_error());
  return file.close() || fail(failure, path, FileStep::kClose, file.last_error());
}

bool rename_durably(FileSystem& fs, const std::string& from, const std::string& to,
                    FileFailure* failure) {
  if (!fs.rename(from, to))
    return fail(failure, from + " -> " + to, FileStep::kRename, fs.last_error());
  return fs.sync_dir(folder_of(to)) ||
         fail(failure, folder_of(to), FileStep::kSync, fs.last_error());
}

bool remove_file(FileSystem& fs, const std::string& path, FileFailure* failure) {
  return fs.unlink(path) || fail(failure, path, FileStep::kErase, fs.last_error());
}

bool ensure_shared_folder(FileSystem& fs, const std::string& path, FileFailure* failure) {
  if (fs.is_folder(path)) return true;
  if (!fs.make_folder(path) || !fs.share_folder(path, true)) {
    return fail(failure, path, FileStep::kCreate, fs.last_error());
  }
  return true;
}

bool write_new_durably(FileSystem& fs, const std::string& path, std::string_view bytes,
                       FileFailure* failure) {
  const std::string temp = path + ".tmp";
  // A temp file of an earlier attempt that died is nobody's.
  if (fs.entry_kind_of(temp) == FileKind::kRegular && !remove_file(fs, temp, failure)) {
    return false;
  }
  std::unique_ptr<File> file = create_new(fs, temp, failure);
  if (file == nullptr) return false;
  if (!write_bytes(*file, temp, 0, bytes, failure) || !sync_and_close(*file, temp, failure)) {
    file.reset();
    fs.unlink(temp);
    return false;
  }
  return rename_durably(fs, temp, path, failure);
}

}  // namespace zobek
