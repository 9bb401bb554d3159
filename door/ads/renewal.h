// SPDX-License-Identifier: GPL-2.0-or-later
// Keeping an ad from expiring: its date becomes today, as an edit of its
// seller would store it, so the compaction ages it from today and the
// network exchange sends it to the other boards again as a replacement.
// Only the date's bytes of the stored record change.
#pragma once

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// Renews the ad (with its category and record number) of the caller. Under
// the file's lock the record is read again: one deleted, or no longer the
// ad seen (another seller or date: changed meanwhile), is left alone.
// True when renewed; ad.date is then today's. A failed file leaves error 3
// and the category in the session.
bool renew_ad(DoorSession& s, AdRecord& ad);

}  // namespace zobek
