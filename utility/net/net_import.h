// SPDX-License-Identifier: GPL-2.0-or-later
// The import half of a run: every packet the mailer left in the inbound.
// A packet must be a type 2 or 2+ packet from the uplink to this board with
// the agreed password (letter case aside), whole to its end; otherwise it
// is moved to inbound/bad/ untouched and nothing of it is imported. In a
// good packet, messages of the area with a ZOBEK line become ads (new ones
// appended, replacements rewritten in place, withdrawals marked deleted, as
// the door would), netmail to this board with a ZOBEK line becomes a
// message in MESS.DAT, and a damaged message is skipped and counted.
//
// Nothing is imported twice: message ids seen before (a packet read again,
// a message that came round the network) and this board's own ads coming
// back are skipped. Messages go in chunks; each chunk's decisions and seen
// ids are committed before its writes are made (ad_places.h), and the
// packet is removed from the inbound only once all of it is in.
#pragma once

#include "utility/net/net_run.h"

namespace zobek {

bool import_all(NetRun& run);

}  // namespace zobek
