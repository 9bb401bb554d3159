// SPDX-License-Identifier: GPL-2.0-or-later
// The ad card: drawing an ad onto the card screen, editing its fields with
// the six-line description editor, and the save / delete questions asked on
// its prompt row. Placing an ad, editing one's own ad and the seller's edit
// from the ad view all end in confirm_ad; deleting an ad asks
// confirm_delete. The places and colours of the fields are in
// card_layout.h.
#pragma once

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// Writes the ad's fields onto the card screen on display; empty fields are
// left as the screen file drew them, an empty phone shows the contact line.
void draw_ad_card(DoorSession& s, const AdRecord& ad);

// Lets the caller change title (at least two characters), phone, extra,
// price and description, in this order; with show_card the card screen is
// shown and the ad drawn first. The ad is changed in place, nothing is
// stored. Silence or the end of the session stops it where it is.
void edit_ad_card(DoorSession& s, AdRecord& ad, bool show_card);

}  // namespace zobek
