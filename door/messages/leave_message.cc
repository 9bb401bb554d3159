// Stand-in until the message card is merged: it only shows the card.
#include "door/messages/leave_message.h"

namespace zobek {

void leave_message(DoorSession& s, const AdRecord&) { s.kit.display_file("ADCRDM.SCR"); }

}  // namespace zobek
