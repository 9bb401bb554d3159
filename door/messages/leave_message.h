// Leaving a message on the message card: to the seller of an ad (from the
// ad view) or as a reply to a message's sender (from the reader).
#pragma once

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// The message card for a message to the ad's seller (from the ad view) or a
// reply to a message's sender (from the reader): only seller, title and price
// of the ad are read. Sets s.error_number (kMessageFile or kMessageNameFile)
// when storing fails and s.input_timed_out when the caller let an input or
// the last prompt time out. Leaves ADCRDM.SCR on the screen.
void leave_message(DoorSession& s, const AdRecord& ad);

}  // namespace zobek
