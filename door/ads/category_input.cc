// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/category_input.h"

#include <string>

#include "door/session/blanks.h"
#include "door/session/field_input.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "shared/text.h"

namespace zobek {

namespace {

// A category can be chosen only when the sysop gave it a name. 0 is no
// category at all: the table has no entry for it, so it is refused like 21.
bool offered(const DoorSession& s, int32_t number) {
  // The range is tested first, so that the table is not indexed with a number outside it.
  return number >= 1 && number <= kCategoryCount && !s.categories[number].name.empty();
}

void blank_run(Kit& kit, const PanelRun& run) { show_blanks(kit, run.x, run.y, run.width); }

}  // namespace

int16_t category_input(DoorSession& s, int x, int y, bool show_leading_zero) {
  Kit& kit = s.kit;
  s.input_timed_out = false;
  FieldOptions options;
  options.colour = "@X0F";
  options.max_length = 2;
  options.digits_only = true;
  options.max_waits = kPromptWaits;
  std::string text;
  int32_t number = 0;
  for (;;) {
    kit.goto_xy(x, y);
    kit.display_macros(".. ");
    kit.goto_xy(x, y);
    text.clear();
    const FieldEnd end = field_input(s, text, options).end;
    if (end == FieldEnd::kTimedOut || end == FieldEnd::kOver) return 0;
    if (text.empty()) return 0;
    number = number_of_text(text);
    if (offered(s, number)) break;
  }
  if (show_leading_zero && text.size() == 1) {
    kit.goto_xy(x, y);
    kit.display_macros("@X0F0" + text);
  }
  return static_cast<int16_t>(number);
}

void clear_category_prompt(DoorSession& s) {
  blank_run(s.kit, kCategoryPrompt.title);
  blank_run(s.kit, kCategoryPrompt.label);
  blank_run(s.kit, kCategoryPrompt.hint);
}

void show_category_prompt(DoorSession& s, int title_x, const char* title) {
  Kit& kit = s.kit;
  blank_menu_area(s);
  kit.goto_xy(title_x, kCategoryPrompt.title.y);
  kit.display_macros(title);
  kit.goto_xy(kCategoryPrompt.label.x, kCategoryPrompt.label.y);
  kit.display_macros(kCategoryLabel);
  kit.goto_xy(kCategoryPrompt.hint.x, kCategoryPrompt.hint.y);
  kit.display_macros(kCategoryHint);
}

int16_t ask_category(DoorSession& s, int title_x, const char* title) {
  show_category_prompt(s, title_x, title);
  // The category opens a card or a list: no key typed before it answers.
  drop_type_ahead(s.kit);
  return category_input(s, kCategoryPrompt.field_x, kCategoryPrompt.label.y, false);
}

}  // namespace zobek
