// SPDX-License-Identifier: GPL-2.0-or-later
// The message card: a caller writes a short message about an ad to its
// seller (from the ad view) or answers a message he reads (from the
// reader). He types a phone field and up to six lines, then saves, edits
// or drops the message; a saved message is appended to MESS.DAT and its
// recipient listed in MESSNAME.DAT for his next visit.
#pragma once

#include "door/session/door_session.h"
#include "door/session/session_log.h"
#include "shared/records.h"

namespace zobek {

// The message card for a message to the ad's seller (from the ad view) or a
// reply to a message's sender (from the reader): only seller, title and price
// of the ad are read. Sets s.error_number (kMessageFile or kMessageNameFile)
// when storing fails and s.input_timed_out when the caller let an input or
// the last prompt time out. Leaves ADCRDM.SCR on the screen.
// kind says which it is, for the log.
void leave_message(DoorSession& s, const AdRecord& ad, MessageEvent kind = MessageEvent::kLeft);

// The S ave / E dit / A bort prompt under a written message: E edits it
// again, S stores it, A and three silent minutes store nothing (the latter
// set s.input_timed_out).
void confirm_message(DoorSession& s, MessageRecord& message,
                     MessageEvent kind = MessageEvent::kLeft);

// The E answer: the phone edited behind its present text, then the lines
// (written anew, edited or skipped when line 1 has text).
void edit_message(DoorSession& s, MessageRecord& message);

}  // namespace zobek
