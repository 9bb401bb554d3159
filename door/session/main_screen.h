// SPDX-License-Identifier: GPL-2.0-or-later
// The main screen (ADM.SCR with the category list, the menu panel, caption,
// title and board name) and the small drawing operations the features use
// to clear and restore parts of it.
#pragma once

#include "door/session/door_session.h"

namespace zobek {

void draw_main_menu(DoorSession& s, bool full);
void draw_category_list(DoorSession& s);
void draw_caption(DoorSession& s);
void draw_title_rows(DoorSession& s);
void blank_menu_area(DoorSession& s);
void blank_right_panel(DoorSession& s, int n, bool redraw_caption);

}  // namespace zobek
