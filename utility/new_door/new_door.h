// SPDX-License-Identifier: GPL-2.0-or-later
// zobekutl --new-door DIR: a new door directory for a board, made from the
// sample one installed with the programs (sample_folder.h). DIR must be
// missing or an empty folder; a folder that holds anything is refused, so
// that no board's files are ever written over.
//
// Each regular file of the sample is copied whole and synced. Every copy is
// a file created afresh, so it belongs to the user who runs the utility
// and he may write it, whatever the mode of the installed original (the
// door takes a file it cannot write for a missing one): no mode is copied.
// A missing DIR is created with any missing folders above it; DIR itself
// only its owner can enter, as it will hold the callers' messages. When
// anything fails, what the run made is removed again, so DIR is left as it
// was found: missing or empty.
//
// On success the three next steps go to standard output: the sysop's
// files to edit, the command line for the BBS and the cron line.
#pragma once

#include <string>

#include "platform/platform.h"
#include "utility/new_door/sample_folder.h"

namespace zobek {

// Returns an exit status of utility/common/exit_status.h: kUtilityDone;
// kUtilityBadUsage for a DIR that is not empty or not a folder;
// kUtilityFileError when the sample is not found or a file cannot be read
// or written (the message on standard error names it).
int make_new_door(Platform& platform, FileSystem& fs, const SampleSearch& search,
                  const std::string& dir);

}  // namespace zobek
