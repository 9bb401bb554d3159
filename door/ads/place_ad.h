// Menu key P: the caller places a new ad in a category.
#pragma once

#include "door/frame/door_session.h"

namespace zobek {

void place_ad(DoorSession& s);

}  // namespace zobek
