// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing operations of the main screen. Every text goes out with
// goto_xy and then display_macros, except the category names: they come
// from the sysop's CATEGORY.DAT and go out with display after their colour,
// so that an "@" or "$" in a name is shown as it stands.
#include "door/session/main_screen.h"

#include <algorithm>
#include <string>

#include "door/session/captions.h"

namespace zobek {

namespace {

constexpr const char* kMainScreenFile = "ADM.SCR";
constexpr const char* kStars = "@X82*@X0F*@X84*";

struct PlacedText {
  int x;
  int y;
  const char* text;
};

// The menu panel down to the M line, and from the I line on; the markers of
// waiting messages go between them.
constexpr PlacedText kMenuTop[] = {
    {56, 3, "@X09MAIN  MENU"},         {55, 7, "@X0FV @X0Eiew Ads"},
    {55, 8, "@X0FP @X0Elace an Ad"},   {55, 9, "@X0FE @X0Edit an Ad"},
    {55, 10, "@X0FD @X0Eelete an Ad"},
};
constexpr PlacedText kMenuBottom[] = {
    {55, 11, "@X0FM @X0Eessage(s)"},
    {55, 12, "@X0FI @X0Enstructions"},
    {55, 13, "@X0FR @X0Eedraw Screen"},
    {55, 14, "@X0FQ @X0Euit to BBS"},
};

// Blanks as wide as the menu text at each place (row 11 covers both
// markers and the M line).
struct BlankRun {
  int x;
  int y;
  int width;
};
constexpr BlankRun kMenuBlanks[] = {
    {56, 3, 10},  {55, 7, 9},   {55, 8, 12},  {55, 9, 11},  {55, 10, 13},
    {51, 11, 19}, {55, 12, 13}, {55, 13, 14}, {55, 14, 12},
};

constexpr int kRightPanelX = 43;
constexpr int kRightPanelWidth = 36;
constexpr int kBoardNameRow = 22;

void put(Kit& kit, int x, int y, const std::string& text) {
  kit.goto_xy(x, y);
  kit.display_macros(text);
}

void draw_menu_texts(DoorSession& s) {
  Kit& kit = s.kit;
  for (const PlacedText& t : kMenuTop) put(kit, t.x, t.y, t.text);
  if (s.messages_waiting) {
    put(kit, 51, 11, kStars);
    put(kit, 67, 11, kStars);
  }
  for (const PlacedText& t : kMenuBottom) put(kit, t.x, t.y, t.text);
}

}  // namespace

void draw_main_menu(DoorSession& s, bool full) {
  if (!full) {
    draw_menu_texts(s);
    return;
  }
  s.kit.display_file(kMainScreenFile);
  draw_category_list(s);
  draw_menu_texts(s);
  draw_caption(s);
  draw_title_rows(s);
}

void draw_category_list(DoorSession& s) {
  Kit& kit = s.kit;
  for (int i = 1; i <= kCategoryCount; ++i) {
    const Category& entry = s.categories[i];
    if (entry.name.empty()) continue;
    kit.goto_xy(5, i);
    kit.display_macros(entry.colour);
    kit.display(entry.name);
  }
}

void draw_caption(DoorSession& s) { put(s.kit, 46, 19, "@X0F" + menu_caption()); }

void draw_title_rows(DoorSession& s) {
  Kit& kit = s.kit;
  if (s.janitor_mode) {
    put(kit, 52, 1, "@X82*@X0F*@X84*@X0EJANITOR MODE@X82*@X0F*@X84*");
  } else {
    put(kit, 52, 1, "@X0C" + title_caption());
  }
  // The name is at most 80 characters, so it always starts on the screen.
  const int n = static_cast<int>(std::min<size_t>(s.bbs_name.size(), 80));
  put(kit, (80 - n) / 2 + 1, kBoardNameRow, "@X0C" + s.bbs_name);
}

void blank_menu_area(DoorSession& s) {
  Kit& kit = s.kit;
  for (const BlankRun& b : kMenuBlanks) put(kit, b.x, b.y, std::string(b.width, ' '));
  kit.goto_xy(45, 19);
}

void blank_right_panel(DoorSession& s, int n, bool redraw_caption) {
  const std::string blanks(kRightPanelWidth, ' ');
  for (int i = 1; i <= n; ++i) put(s.kit, kRightPanelX, i + 2, blanks);
  if (redraw_caption) draw_caption(s);
}

}  // namespace zobek
