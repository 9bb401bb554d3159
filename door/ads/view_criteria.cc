// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/view_criteria.h"

#include "door/ads/category_input.h"
#include "door/ads/criteria_layout.h"
#include "door/ads/date_entry.h"
#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"
#include "shared/date_format.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr uint8_t kEnter = 13;

void put(Kit& kit, int x, int y, const std::string& text) {
  kit.goto_xy(x, y);
  kit.display_macros(text);
}

void show(Kit& kit, const CriteriaText& t) { put(kit, t.x, t.y, t.text); }

void blank(Kit& kit, const CriteriaText& t) {
  put(kit, t.x, t.y, std::string(static_cast<size_t>(t.blank_width), ' '));
}

void park(Kit& kit) { kit.goto_xy(kCriteriaParkX, kCriteriaParkY); }

int16_t category_option(DoorSession& s) {
  Kit& kit = s.kit;
  show(kit, kCategoryOptionPrompt);
  int16_t category = category_input(s, kCriteriaValueX, kCategoryRow, true);
  // A time-out here means all categories and returns to the panel, whose loop does not test the
  // flag; view_ads clears it once the panel is done.
  if (s.input_timed_out) category = 0;
  if (category == 0) put(kit, kCriteriaValueX, kCategoryRow, kAllCategories);
  blank(kit, kCategoryOptionPrompt);
  park(kit);
  return category;
}

std::string date_option(DoorSession& s) {
  Kit& kit = s.kit;
  put(kit, kDateOptionPrompt.x, kDateOptionPrompt.y,
      std::string(kDateOptionPrompt.text) + date_field(kit.config().date_format).label +
          kDateOptionTail);
  std::string date = ask_since_date(s, kCriteriaValueX, kSinceRow);
  blank(kit, kDateOptionPrompt);
  park(kit);
  return date;
}

std::string keyword_option(DoorSession& s) {
  Kit& kit = s.kit;
  show(kit, kKeywordOptionPrompt);
  put(kit, kCriteriaValueX, kKeywordRow, kKeywordDots);
  kit.goto_xy(kCriteriaValueX, kKeywordRow);
  std::string keyword;
  FieldOptions options;
  options.colour = "@X0F";
  options.max_length = kKeywordWidth;
  options.max_waits = kPromptWaits;
  field_input(s, keyword, options);
  blank(kit, kKeywordOptionPrompt);
  if (s.input_timed_out) keyword.clear();
  if (keyword.empty()) {
    put(kit, kCriteriaValueX, kKeywordRow, kAnyKeyword);
  } else {
    const int length = static_cast<int>(keyword.size());
    put(kit, kCriteriaValueX + length, kKeywordRow,
        std::string(static_cast<size_t>(kKeywordBlankWidth - length), ' '));
  }
  park(kit);
  return keyword;
}

}  // namespace

ViewCriteria ask_view_criteria(DoorSession& s) {
  Kit& kit = s.kit;
  for (const CriteriaText& t : kCriteriaPanel) show(kit, t);
  drop_type_ahead(kit);
  ViewCriteria criteria;
  int idle_count = 1;
  bool done = false;
  while (!done && !kit.session_over()) {
    const KeyWait wait = next_key(kit, idle_count, kPromptWaits);
    if (wait.kind == KeyWait::kSilence) {
      // Three idle minutes leave the panel as Q does.
      criteria.quit = true;
      break;
    }
    if (wait.kind != KeyWait::kKey || wait.key == 0) continue;
    switch (upper_case_char(wait.key)) {
      case 'C':
        // Choosing an option again replaces its earlier value, so a second S with an empty date
        // goes back to all dates.
        criteria.category = category_option(s);
        break;
      case 'S':
        criteria.since_date = date_option(s);
        break;
      case 'K':
        criteria.keyword = keyword_option(s);
        break;
      case 'Q':
        criteria.quit = true;
        done = true;
        break;
      case kEnter:
        done = true;
        break;
      default:
        break;
    }
  }
  for (const CriteriaText& t : kCriteriaPanel) blank(kit, t);
  return criteria;
}

}  // namespace zobek
