// SPDX-License-Identifier: GPL-2.0-or-later
// Blanking a place on the screen: every screen of the door clears a text it
// drew by writing as many blanks over it.
#pragma once

#include "door/kit/kit.h"

namespace zobek {

// n blanks (none when n < 1) from x, y, in the colours in force.
void show_blanks(Kit& kit, int x, int y, int n);

}  // namespace zobek
