// The ad card: drawing an ad onto the card screen, editing its fields with
// the six-line description editor, and the save / delete questions.
#pragma once

#include "door/frame/door_session.h"
#include "shared/records.h"

namespace zobek {

void draw_ad_card(DoorSession& s, const AdRecord& ad);
void edit_ad_card(DoorSession& s, AdRecord& ad, bool show_card);
// Stores the ad on S (write_ad); error_number := 0 on entry.
void confirm_ad(DoorSession& s, AdRecord& ad);
bool confirm_delete(DoorSession& s);

}  // namespace zobek
