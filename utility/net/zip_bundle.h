// SPDX-License-Identifier: GPL-2.0-or-later
// ARCmail bundles in the zip format every hub can send and read, and the
// one file that sees libarchive. Both ways go through the platform's file
// system: the library reads and writes through callbacks on a File, never
// by a path of its own, and no program is ever run to pack or unpack.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "shared/file_failure.h"

namespace zobek {

// Writes a zip holding the packet file at packet_path, stored under the
// name `entry`, into the open file `bundle` (at bundle_path) and syncs it.
bool write_zip_bundle(FileSystem& fs, const std::string& packet_path, const std::string& entry,
                      File& bundle, const std::string& bundle_path, FileFailure* failure);

// Reads every file of the zip at bundle_path in turn: `make(name)` gives
// the open file to write the entry into (nullptr to stop, with *failure
// set by the caller) and its path. An entry that is not a plain file
// (a folder, a link) is passed over. False with *why (the library's words)
// when the bundle is no readable zip, or with *failure when a file step
// failed.
struct BundleEntrySink {
  std::function<std::unique_ptr<File>(const std::string& name, std::string* path)> make;
};
bool read_zip_bundle(FileSystem& fs, const std::string& bundle_path, const BundleEntrySink& sink,
                     std::string* why, FileFailure* failure);

}  // namespace zobek
