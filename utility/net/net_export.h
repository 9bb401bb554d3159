// SPDX-License-Identifier: GPL-2.0-or-later
// The export half of a run: every ad placed here since the last export as a
// message of the area, every edit as a replacement and every deletion (by
// its seller, a janitor or the compaction) as a withdrawal, and every
// message of MESS.DAT for a seller on another board as netmail to that
// board, all in one packet to the uplink, put in the mailer's outbound.
//
// The steps: the uplink's busy flag is taken (a busy mailer postpones the
// export); a packet of an earlier run that was recorded but not handed over
// is handed over; the new packet is written under a name the mailer
// ignores, with the database's changes in one open transaction; the packet
// is synced, recorded as written in that transaction, committed, and only
// then renamed and listed for the mailer. A kill before the commit leaves
// a temp file that the next run removes and a database that knows nothing
// of it: the next run writes the same messages again, once.
#pragma once

#include "utility/net/net_run.h"

namespace zobek {

bool export_all(NetRun& run);

// Marks read the messages that went out as netmail (those recorded as sent
// but not yet marked), as their reader would have.
bool finish_marks(NetRun& run);

}  // namespace zobek
