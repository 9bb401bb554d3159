// SPDX-License-Identifier: GPL-2.0-or-later
// Boards that join late get the whole market. A new board (its first run,
// a new ZOBEKNET.DB) and `--ask-all` send a request in the area; every home
// board that sees one sends its live ads again at its next run, as
// replacements the far boards know how to take (they take an ad they have
// already without a second copy). A board that asks again the same day is
// not answered again, and requests that come in one run are answered by one
// resend. `--resend` sends them again at the next run by hand.
//
// The requests due are kept in ZOBEKNET.DB and settled in the transaction
// of the export's last packet: a run killed before it asks or resends again.
#pragma once

#include <cstdint>

#include "utility/net/net_run.h"

namespace zobek {

struct MarketRequests {
  bool ask = false;     // this board asks the others
  bool resend = false;  // this board's live ads go out again
};

bool read_market_requests(NetRun& run, MarketRequests* requests);
// Records them as done, within the open transaction.
bool settle_market_requests(NetRun& run, const MarketRequests& requests);
// Records, within the open transaction, that the board at asker asked;
// *answered false when its request of today was answered already.
bool note_market_request(NetRun& run, const FtnAddress& asker, bool* answered);

}  // namespace zobek
