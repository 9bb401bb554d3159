// SPDX-License-Identifier: GPL-2.0-or-later
// The pieces of the door's start-up chain that belong to the main program:
// the test that the screen and data files are usable, and the question put
// to a caller on the janitor list. run_door calls them in its chain.
#pragma once

#include <cstdint>

#include "door/session/door_session.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

// The first of ADM.SCR (7), ADCRDV.SCR (8),
// ADCRDM.SCR (9), ADCRD.SCR (10), CATEGORY.DAT (4), PEOPLE.FIL (2) and
// INST.SCR (11) that cannot be opened for reading and writing (read-only
// counts as missing) gives its error; kNone when all are there.
// *failure says why the file is not usable (missing, read-only, no
// permission...).
DoorError check_files(const DoorDir& dir, FileFailure* failure = nullptr);

// Asks whether the caller signs on as janitor and waits for Y or N; other
// keys are ignored, three minutes without a key count as N. True only for
// Y while the session goes on.
bool offer_janitor(DoorSession& s);

}  // namespace zobek
