// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/ads_everywhere.h"

#include <algorithm>
#include <string>

#include "door/ads/ad_files.h"
#include "door/ads/ad_search_order.h"
#include "door/ads/browse_list.h"
#include "door/ads/category_input.h"
#include "door/ads/list_layout.h"
#include "door/ads/page_trail.h"
#include "door/session/blanks.h"
#include "door/session/field_input.h"
#include "door/session/main_screen.h"
#include "door/session/prompt_keys.h"
#include "shared/text.h"

namespace zobek {

namespace {

constexpr uint8_t kEnter = 13;

bool offered(const DoorSession& s, int32_t number) {
  return number >= 1 && number <= kCategoryCount && !s.categories[number].name.empty();
}

bool going_on(const DoorSession& s) {
  return !s.input_timed_out && s.error_number == DoorError::kNone && !s.kit.session_over();
}

// Fills the page with up to 16 ads from `from` on, across the categories
// in their order (those without a name are passed over): the 16th, when
// there is one, heads the next page. False when an ad file failed; its
// error is then in the session.
bool fill_page(DoorSession& s, const std::string& name_filter, PageStart from, AdPage& page,
               int& count) {
  count = 0;
  int category = from.category;
  int32_t position = from.position;
  while (category <= kCategoryCount && count < kAdPageSize) {
    if (!offered(s, category)) {
      ++category;
      position = -1;
      continue;
    }
    AdPage part;
    int found = 0;
    FileFailure failure;
    s.error_number = search_ads_in_order(s.data_files(), s.kit.config().list_order, part,
                                         name_filter, "", "", category, position, found, &failure);
    if (s.error_number != DoorError::kNone) {
      s.error_detail = failure.text();
      s.error_category = static_cast<int16_t>(category);
      count = 0;
      return false;
    }
    const int taken = std::min(found, kAdPageSize - count);
    for (int i = 0; i < taken; ++i)
      page[static_cast<size_t>(count++)] = part[static_cast<size_t>(i)];
    // A category with fewer than a page of matches is done.
    if (found < kAdPageSize) {
      ++category;
      position = -1;
    }
  }
  return true;
}

void restore_main_screen(DoorSession& s) {
  s.kit.display_file("ADM.SCR");
  draw_category_list(s);
  draw_title_rows(s);
}

}  // namespace

int16_t ask_category_or_every(DoorSession& s, int title_x, const char* title, const char* hint) {
  Kit& kit = s.kit;
  show_category_prompt(s, title_x, title);
  kit.goto_xy(kEveryCategoryHintX, kEveryCategoryHintY);
  kit.display_macros(hint);
  drop_type_ahead(kit);
  s.input_timed_out = false;
  const int x = kCategoryPrompt.field_x;
  const int y = kCategoryPrompt.label.y;
  int idle_count = 1;
  for (;;) {
    kit.goto_xy(x, y);
    kit.display_macros(".. ");
    kit.goto_xy(x, y);
    // The first key may be M; a digit starts the two-digit field.
    const KeyWait wait = next_key(kit, idle_count, kPromptWaits);
    if (wait.kind == KeyWait::kSilence) s.input_timed_out = true;
    if (wait.kind != KeyWait::kKey) return 0;
    const uint8_t key = upper_case_char(wait.key);
    if (key == 'M') return kEveryCategory;
    if (key == kEnter) return 0;
    if (key < '0' || key > '9') continue;
    std::string text(1, static_cast<char>(key));
    kit.display_macros("@X0F" + text);
    FieldOptions options;
    options.colour = "@X0F";
    options.max_length = 2;
    options.digits_only = true;
    options.max_waits = kPromptWaits;
    const FieldEnd end = field_input(s, text, options).end;
    if (end == FieldEnd::kTimedOut || end == FieldEnd::kOver) return 0;
    if (text.empty()) continue;
    const int32_t number = number_of_text(text);
    if (offered(s, number)) return static_cast<int16_t>(number);
    idle_count = 1;
  }
}

void clear_every_category_hint(DoorSession& s) {
  show_blanks(s.kit, kEveryCategoryHintX, kEveryCategoryHintY, kEveryCategoryHintWidth);
}

void list_every_category(DoorSession& s, bool all_sellers, void (*open)(DoorSession&, AdRecord&)) {
  Kit& kit = s.kit;
  const std::string name_filter = all_sellers ? "" : kit.caller_name();
  PageTrail trail(PageStart{1, -1});
  AdPage page;
  int count = 0;
  show_searching(s);
  kit.goto_xy(kWaitingX, kWaitingY);
  if (!fill_page(s, name_filter, trail.current(), page, count) || count == 0) {
    show_no_records(s);
    return;
  }
  blank_searching(s);
  s.input_timed_out = false;
  while (going_on(s)) {
    trail.saw(std::min(count, kListedAds), count <= kListedAds);
    ListOptions options = paged_options(trail);
    options.show_categories = true;
    const ListAnswer answer = browse_list(s, page, count, options);
    if (answer.key == 'S') {
      open(s, page[static_cast<size_t>(answer.choice - 1)]);
      restore_main_screen(s);
      continue;
    }
    if (answer.key != 'C' && answer.key != 'P') break;
    blank_right_panel(s, count, false);
    if (answer.key == 'C') {
      const AdRecord& head = page[static_cast<size_t>(kListedAds)];
      trail.forward(PageStart{head.category, head.record_no}, kListedAds);
    } else {
      trail.back();
    }
    if (!fill_page(s, name_filter, trail.current(), page, count)) break;
  }
  blank_right_panel(s, count, true);
  blank_list_extras(s);
}

}  // namespace zobek
