// SPDX-License-Identifier: GPL-2.0-or-later
// The exchange's steps on files outside the door directory (the mailer's
// and the tosser's folders): each one a call of the platform's file system
// that fails as a FileFailure carrying the file, the step and the system's
// reason, so that every error of a run can tell the sysop why.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"

namespace zobek {

bool list_folder(FileSystem& fs, const std::string& folder, std::vector<std::string>* names,
                 FileFailure* failure);
std::unique_ptr<File> open_to_read(FileSystem& fs, const std::string& path, FileFailure* failure);
// A new file, only where nothing stands yet.
std::unique_ptr<File> create_new(FileSystem& fs, const std::string& path, FileFailure* failure);
bool write_bytes(File& file, const std::string& path, int64_t offset, std::string_view bytes,
                 FileFailure* failure);
// Makes the file's bytes durable and closes it.
bool sync_and_close(File& file, const std::string& path, FileFailure* failure);
// Renames and makes the new name durable with its folder.
bool rename_durably(FileSystem& fs, const std::string& from, const std::string& to,
                    FileFailure* failure);
bool remove_file(FileSystem& fs, const std::string& path, FileFailure* failure);
// Makes a folder the mailer (another user, perhaps) may enter when missing.
bool ensure_shared_folder(FileSystem& fs, const std::string& path, FileFailure* failure);

// Writes bytes as a new durable file at path: under path + ".tmp" first,
// synced, then renamed into place with its folder synced, so that no one
// ever sees half of it and a power cut leaves it whole or not at all.
bool write_new_durably(FileSystem& fs, const std::string& path, std::string_view bytes,
                       FileFailure* failure);

}  // namespace zobek
