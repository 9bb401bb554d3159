// SPDX-License-Identifier: GPL-2.0-or-later
// What an interrupted run leaves in the door directory: the temp files of
// the passes (ADPURG.TMP, MESSPURG.TMP, NAMEPURG.TMP), that of the flags'
// save (DELTRK.TMP), and the flags' temp files of door processes that died
// between writing and renaming them (DELTRK.<pid>.TMP). None of them is
// ever the only copy of anything: each replaces its file by a rename, and
// the file stays whole until then. The run removes them before it starts,
// holding the directory for itself, so that its fixed-name files are its
// own; the temp file of a door process that is still running is left
// alone.
#pragma once

#include <string>
#include <vector>

#include "shared/door_dir.h"

namespace zobek {

// Removes the leftovers; one line for the sysop for each file removed.
// A leftover that cannot be removed stays, and *problems gets a note that
// names it and the system's reason (as does a directory that cannot be
// listed for the flags' temp files): the passes make their temp files
// afresh, so the run goes on, but the sysop is to see it.
std::vector<std::string> remove_leftovers(const DoorDir& dir, std::vector<std::string>* problems);

}  // namespace zobek
