// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/browse_list.h"

#include <algorithm>
#include <string>

#include "door/ads/list_layout.h"
#include "door/ads/news_layout.h"
#include "door/kit/caller_input.h"
#include "door/session/blanks.h"
#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"
#include "shared/text.h"

namespace zobek {

namespace {

void put(Kit& kit, int x, int y, const std::string& text) {
  kit.goto_xy(x, y);
  kit.display_macros(text);
}

// " 7" or "12".
std::string two_places(int n) { return (n < 10 ? " " : "") + text_of_number(n); }

void show_entry(Kit& kit, const AdRecord& ad, int i, bool with_category) {
  const EntryColours& colours = ad.deleted != 0 ? kDeletedEntry : kLiveEntry;
  const int row = kListFirstRow - 1 + i;
  put(kit, kListNumberX, row, colours.number + two_places(i) + ".");
  if (with_category) {
    put(kit, kListCategoryX, row,
        (ad.deleted != 0 ? colours.number : kListCategoryColour) + two_digits(ad.category));
    kit.goto_xy(kListCategoryTitleX, row);
    kit.display_macros(colours.title);
    kit.display(ad.title.substr(0, kListCategoryTitleWidth));
  } else {
    kit.goto_xy(kListTitleX, row);
    kit.display_macros(colours.title);
    kit.display(ad.title);
  }
  kit.display_macros(colours.price);
  kit.goto_xy(kListPriceX, row);
  kit.display("$" + ad.price);
}

void show_prompt(Kit& kit, int listed, const char* continue_colour) {
  std::string prompt = std::string("@X0AQ uit  ") + continue_colour + "C ontinue  @X0A[#1-" +
                       text_of_number(listed) + "] ";
  // The extra blank makes up for the missing digit: "1-7]" and "1-12]" then leave the two dots in
  // the same columns, where kChoiceX expects them.
  if (listed < 10) prompt += " ";
  prompt += "[@X0F..@X0A]";
  put(kit, kListPromptX, kListPromptY, prompt);
}

bool is_digit(uint8_t key) { return key >= '0' && key <= '9'; }

bool is_back_key(uint8_t key) {
  return key == 'P' || key == 'B' || key == '-' || key == kPageUpKey;
}

void show_header(Kit& kit, const ListOptions& options, int listed) {
  if (options.found_so_far <= 0) return;
  show_blanks(kit, kListHeaderX, kListHeaderY, kListHeaderWidth);
  const int last = options.first_number + listed - 1;
  put(kit, kListHeaderX, kListHeaderY,
      std::string(kListHeaderColour) + "Ads " + text_of_number(options.first_number) + "-" +
          text_of_number(last) + " " + kListFoundColour + "(" +
          text_of_number(options.found_so_far) +
          (options.more_may_follow ? " found so far)" : " found)"));
}

}  // namespace

ListAnswer browse_list(DoorSession& s, const AdPage& page, int count, bool more_categories) {
  ListOptions options;
  options.more_categories = more_categories;
  return browse_list(s, page, count, options);
}

ListAnswer browse_list(DoorSession& s, const AdPage& page, int count, const ListOptions& options) {
  Kit& kit = s.kit;
  const int listed = std::clamp(count, 0, kListedAds);
  // A 16th ad heads the next page; else only the next category is left.
  const bool continue_offered = count > kListedAds || options.more_categories;
  for (int i = 1; i <= listed; ++i) {
    show_entry(kit, page[static_cast<size_t>(i - 1)], i, options.show_categories);
  }
  show_header(kit, options, listed);
  if (options.found_so_far > 0) {
    put(kit, kBackHintX, kBackHintY, options.back_offered ? kBackOffered : kBackDimmed);
  }
  show_prompt(kit, listed, continue_offered ? kContinueOffered : kContinueDimmed);
  if (options.save_offered) put(kit, kSaveOffer.x, kSaveOffer.y, kSaveOffer.text);

  drop_type_ahead(kit);
  s.input_timed_out = false;
  int idle_count = 1;
  ListAnswer answer;
  for (;;) {
    kit.goto_xy(kChoiceX, kListPromptY);
    const KeyWait wait = next_key(kit, idle_count, kPromptWaits);
    if (wait.kind != KeyWait::kKey) return answer;  // silence answers Q
    const uint8_t key = upper_case_char(wait.key);
    if (key == 'Q') return answer;
    if (key == 'C' && continue_offered) {
      answer.key = 'C';
      return answer;
    }
    if (is_back_key(key) && options.back_offered) {
      answer.key = 'P';
      return answer;
    }
    if (key == kSaveKey && options.save_offered) {
      answer.key = kSaveAnswer;
      return answer;
    }
    if (!is_digit(key)) continue;
    kit.display_macros(std::string(kChoiceColour) + static_cast<char>(key));
    std::string second;
    FieldOptions digit;
    digit.colour = kChoiceColour;
    digit.max_length = 1;
    digit.allow_back_out = true;
    digit.digits_only = true;
    digit.max_waits = kPromptWaits;
    const FieldEnd end = field_input(s, second, digit).end;
    if (end == FieldEnd::kOver) return answer;
    if (end == FieldEnd::kTimedOut) {
      put(kit, kChoiceX, kListPromptY, kChoiceDots);
      return answer;
    }
    if (end != FieldEnd::kBackedOut) {
      const int32_t choice = number_of_text(std::string(1, static_cast<char>(key)) + second);
      if (choice >= 1 && choice <= listed && page[static_cast<size_t>(choice - 1)].deleted == 0) {
        answer.key = 'S';
        answer.choice = choice;
        return answer;
      }
    }
    put(kit, kChoiceX, kListPromptY, kChoiceDots);
  }
}

void blank_list_extras(DoorSession& s) {
  show_blanks(s.kit, kListHeaderX, kListHeaderY, kListHeaderWidth);
  show_blanks(s.kit, kBackHintX, kBackHintY, kBackHintWidth);
}

void show_searching(DoorSession& s) { put(s.kit, kBannerX, kBannerY, kSearchingBanner); }

void blank_searching(DoorSession& s) {
  put(s.kit, kBannerX, kBannerY, std::string(kBannerWidth, ' '));
}

void show_no_records(DoorSession& s) {
  Kit& kit = s.kit;
  put(kit, kNoRecordsX, kNoRecordsY, kNoRecords);
  kit.goto_xy(kWaitingX, kWaitingY);
  kit.delay_ms(kNoRecordsMs);
  put(kit, kNoRecordsX, kNoRecordsY, std::string(kNoRecordsWidth, ' '));
}

// The category number is also its screen row: category 7 is written on row 7 as " 7.", as wide as
// "12.".
void mark_category(DoorSession& s, int category, bool lit) {
  put(s.kit, kCategoryNumberX, category,
      (lit ? kCategoryLit : kCategoryDark) + two_places(category) + ".");
}

}  // namespace zobek
