// SPDX-License-Identifier: GPL-2.0-or-later
// The questions asked on the ad card's prompt row: save / edit / abort at
// the end of placing or editing an ad, and whether to delete it.
#pragma once

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// "S ave  E dit  A bort": S stores the ad with write_ad (appended when its
// record_no is negative, rewritten in place otherwise), E edits it again,
// A, silence and the end of the session store nothing. s.error_number is 0
// on entry and holds write_ad's result afterwards.
void confirm_ad(DoorSession& s, AdRecord& ad);

// True when the caller answers Y to "Delete this AD?"; N, silence and the
// end of the session give false.
bool confirm_delete(DoorSession& s);

}  // namespace zobek
