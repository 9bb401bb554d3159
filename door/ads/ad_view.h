// SPDX-License-Identifier: GPL-2.0-or-later
// One ad opened from the list of "View Ads", on the viewing card
// ADCRDV.SCR, with the prompt that fits the caller: the ad's seller may
// edit or delete it, the janitor may leave its seller a message or delete
// it, every other caller may leave a message. Leaving the view puts the
// main screen back with the category's number lit.
#pragma once

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

inline constexpr const char* kViewCardScreen = "ADCRDV.SCR";

// Runs the ad view on the ad of the page, which an edit or a deletion
// changes in place (and stores in its own record). `category` is the
// category being listed. Ten silent waits in a row end the view as Q does.
void show_ad_view(DoorSession& s, AdRecord& ad, int category);

// Asks "Delete this AD?" on the card on display. On Y the ad is marked
// deleted in the page and in its own record (rewritten in place) and the
// category's deletion flag is raised.
void delete_shown_ad(DoorSession& s, AdRecord& ad);

// Dots behind the text of every editable field of the card on display,
// up to its width, before the seller edits the ad on the viewing card.
void show_card_placeholders(DoorSession& s, const AdRecord& ad);

}  // namespace zobek
