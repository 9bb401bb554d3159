// SPDX-License-Identifier: GPL-2.0-or-later
// Menu key P: the caller picks a category in the main screen's menu panel
// and fills in a new ad on the ad card; the door stamps it with his name and
// today's date. The ad is appended to the category's ad file only when he
// answers S at the save / edit / abort question. A failed store leaves
// error 3 and the category in the session for the menu loop.
#pragma once

#include "door/session/door_session.h"

namespace zobek {

void place_ad(DoorSession& s);

}  // namespace zobek
