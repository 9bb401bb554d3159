// SPDX-License-Identifier: GPL-2.0-or-later
// Menu keys E and D: the caller chooses a category in the menu panel, sees
// the list of his own live ads in it (the janitor deleting sees every live
// ad) and opens them one at a time, on the ad card to edit it or on the
// viewing card to delete it. An edited ad is rewritten in its own record; a
// deleted one is marked there and in the category's deletion flag. A failed
// search or store leaves error 3 and the category in the session for the
// menu loop.
#pragma once

#include "door/session/door_session.h"

namespace zobek {

void edit_ad(DoorSession& s);
void delete_ad(DoorSession& s);

}  // namespace zobek
