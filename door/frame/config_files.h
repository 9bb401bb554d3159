// SPDX-License-Identifier: GPL-2.0-or-later
// The door's readers of the sysop's three text files: ZOBEK.CNF (the board's
// name), PEOPLE.FIL (the janitor list) and CATEGORY.DAT (the names and
// colours of the twenty categories). The start-up chain calls them once, in
// that order, each only while no error is set. Each opens, reads and closes
// its file; a failure returns the file's error (1, 2 or 4) and fills the
// optional FileFailure with the file, the step and the reason. Nothing here
// ever writes these files.
#pragma once

#include <cstdint>
#include <string>

#include "door/session/door_session.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

// bbs_name := line 2 of ZOBEK.CNF as written, first 80 characters. The file
// must have at least three lines; otherwise, or when it cannot be read,
// error 1 and bbs_name stays empty.
DoorError read_config(const DoorDir& dir, std::string& bbs_name, FileFailure* failure = nullptr);

// listed := whether caller_name (first 80 characters) is one of the first ten lines
// of PEOPLE.FIL, both compared in upper case; the lines are not trimmed, so
// a line with a trailing blank matches nobody. Error 2 when the file cannot
// be opened or read.
DoorError check_janitor_list(const DoorDir& dir, const std::string& caller_name, bool& listed,
                             FileFailure* failure = nullptr);

// Fills the table from the first twenty lines of CATEGORY.DAT: everything up
// to and including a line's first comma is dropped, the next four
// characters are the colour, the rest trimmed (first 33 characters) is the
// name. Entries without a line keep an empty name and "@X0F". Error 4 when
// the file cannot be opened or read.
DoorError read_categories(const DoorDir& dir, CategoryTable& categories,
                          FileFailure* failure = nullptr);

}  // namespace zobek
