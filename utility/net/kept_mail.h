// SPDX-License-Identifier: GPL-2.0-or-later
// Mail a run does not import but must not lose: mail that is not ZOBEK's
// (other areas, netmail for someone else, mail of other links), kept whole
// for the board's tosser in the folder `foreign` of ZOBEKNET.CFG; and
// packets that are no good (not a packet, a wrong password, broken), set
// aside in bad/ beside the folder they came from. Nothing here ever removes
// the file it keeps; the caller does that once the copy is durable.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "shared/file_failure.h"

namespace zobek {

// Bytes [first, second) of a file.
using ByteRange = std::pair<int64_t, int64_t>;

// Writes a packet into folder holding the header of source (its first
// header_size bytes) and the given ranges of it (whole messages) with the
// end of a packet after them; with `whole`, the whole file as it is (the
// ranges are not used). Under the source's own name when that is free or
// already holds the same bytes (a run killed after the copy writes it once),
// else under a fresh name of the same form. *kept_as: the name used.
bool keep_packet(FileSystem& fs, File& source, const std::string& source_path,
                 const std::string& folder, const std::string& name,
                 const std::vector<ByteRange>& ranges, bool whole, std::string* kept_as,
                 FileFailure* failure);

// Moves the file at folder/name into bad_root/bad/, under a name not taken
// there yet; *moved_to is where it went.
bool move_to_bad(FileSystem& fs, const std::string& folder, const std::string& name,
                 const std::string& bad_root, std::string* moved_to, FileFailure* failure);

}  // namespace zobek
