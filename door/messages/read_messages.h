// SPDX-License-Identifier: GPL-2.0-or-later
// The message reader behind menu key M: the caller's unread messages one
// after the other, oldest first, on ADCRDVM.SCR. A message counts as read,
// and is marked deleted in MESS.DAT, the moment it is shown; the caller may
// answer its sender, go on to the next one or quit. When he has seen the
// last, his entry in MESSNAME.DAT is cleared and the menu's marker goes
// out. The janitor sees every unread message and changes nothing.
#pragma once

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// Runs the reader; returns with the main screen redrawn unless the session
// is over or s.error_number is set (5 or 6, which end the session).
void read_messages(DoorSession& s);

// The fields and lines of one message at their places on the card.
void show_message(Kit& kit, const MessageRecord& message);
// Blanks over the texts of a message shown before, as wide as each was.
void erase_message(Kit& kit, const MessageRecord& message);

}  // namespace zobek
