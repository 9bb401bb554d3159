// SPDX-License-Identifier: GPL-2.0-or-later
// The caller's saved searches as the door shows and changes them: a search's
// line in the right panel, keeping the search a list was made by (asking
// which to drop when five are kept already), and dropping one. The searches
// live in CALLERS.DAT (shared/caller_file.h); the session holds the caller's
// record as last read or stored. A failed file leaves error 13 in the
// session.
#pragma once

#include <cstdint>
#include <string>

#include "door/session/door_session.h"
#include "shared/caller_file.h"

namespace zobek {

// Row y of the panel: the number, the keyword and the category of the
// search, and with new_ads >= 0 their count at the right.
void draw_search_line(DoorSession& s, int y, int number, const SavedSearch& search,
                      int64_t new_ads = -1);

// Keeps the search for the caller. With five kept, they are shown over the
// panel and the caller picks the one to drop (Q or silence keeps all five
// and saves nothing). A search kept already is not kept twice. True when
// the search is kept now.
bool save_search(DoorSession& s, const SavedSearch& search);

// Takes the list's offer to save its search away again.
void blank_save_offer(DoorSession& s);

// Drops the caller's search number (1-based) of the list he was shown;
// false when it fails or there is no such search.
bool drop_search(DoorSession& s, int number);

}  // namespace zobek
