// SPDX-License-Identifier: GPL-2.0-or-later
// What the door and the utility must leave of the door directory's data
// files, whatever those held and whatever a caller did: the checks the
// targets door_fuzz.cc and utility_fuzz.cc make after a whole run, on the
// in-memory file system's files before and after it and its log of writes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shared/civil_date.h"
#include "tests/harness/memory_file_system.h"

namespace zobek::fuzz {

using Files = std::map<std::string, std::string>;  // path -> bytes

// The paths of `after` that are new or hold other bytes than before.
std::vector<std::string> changed_paths(const Files& before, const Files& after);

// The record size of a data file (or a temp file that takes one's place)
// by its name in any letter case: AD01.dat .. AD20.dat, MESS.DAT,
// MESSNAME.DAT, DELTRK.DAT and the temp files; 0 for any other name.
size_t record_size_of(std::string_view name);

// Every write to a data file of the folder covers whole records at a
// record boundary: no program ever writes part of a record.
void check_whole_record_writes(const std::vector<test::MemoryFileSystem::Write>& writes,
                               const std::string& folder);

// After a door session: no data file is gone or shorter by a record (but
// MESSNAME.DAT where there was no MESS.DAT, which may go or start afresh); a
// file is whole records, or holds the torn tail it was found with where it
// was found; an ad keeps its seller and a message its recipient, and a
// record marked deleted stays marked; the deletion flags raised before
// stay raised (a damaged DELTRK.DAT is replaced with every flag raised);
// no temp file is left unless a call failed.
void check_door_files(const Files& before, const Files& after, const std::string& folder,
                      bool call_failed);

// After a utility run: every data file it changed holds whole records
// only, taken from the old file in their order, with every live record
// of `today` kept (no limit expires a record of today); the names index
// it rebuilt lists each recipient of the message file once, in order; the
// deletion flags are one whole record; no temp file is left unless the run
// failed.
void check_utility_files(const Files& before, const Files& after, const std::string& folder,
                         const CivilDate& today, bool run_failed);

}  // namespace zobek::fuzz
