// SPDX-License-Identifier: GPL-2.0-or-later
// The notice between the start-up chain and the main menu: what waits for
// the caller since his last visit. For each saved search the number of its
// new ads, his ads about to expire and the messages waiting, drawn in the
// main screen's right panel. A search's number lists its new ads as a view
// would; R renews the first ad about to expire; D drops a search; any other
// key (or three silent minutes) goes on to the menu. A caller with no new
// ad for any search and no ad about to expire sees nothing of it.
#pragma once

#include "door/session/door_session.h"

namespace zobek {

// Reads the caller's record (error 13 when CALLERS.DAT fails), counts the
// news and shows the notice when there is something to tell.
void show_news(DoorSession& s);

// At the end of the session: today becomes the caller's last visit.
// False (with error 13 and its detail in the session) when it cannot be
// stored.
bool record_last_visit(DoorSession& s);

}  // namespace zobek
