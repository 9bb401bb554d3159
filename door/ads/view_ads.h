// SPDX-License-Identifier: GPL-2.0-or-later
// Menu key V: the criteria panel, then the search of one category or the
// walk over every named category in turn, each category's matches listed
// fifteen at a time and opened one by one on the viewing card. The number
// of the category being searched and listed is lit at the left of the
// screen. A failed search or store leaves error 3 and its category in the
// session for the menu loop.
#pragma once

#include "door/ads/view_criteria.h"
#include "door/session/door_session.h"

namespace zobek {

// Returns to the menu loop, which draws the menu texts again.
void view_ads(DoorSession& s);

// The search and the lists of view_ads for criteria already chosen: the
// saved searches of the log-on notice list their new ads through it. With
// offer_save each list offers to save the search (once it is kept, no
// more).
void list_ads(DoorSession& s, const ViewCriteria& criteria, bool offer_save);

}  // namespace zobek
