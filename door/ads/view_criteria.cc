#include "door/ads/view_criteria.h"

#include "door/ads/category_input.h"
#include "door/ads/criteria_layout.h"
#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"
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

FieldOptions digits(int width, bool wrap, bool allow_back_out) {
  FieldOptions options;
  options.colour = "@X0F";
  options.max_length = width;
  options.wrap = wrap;
  options.allow_back_out = allow_back_out;
  options.digits_only = true;
  options.max_waits = kPromptWaits;
  return options;
}

int16_t category_option(DoorSession& s) {
  Kit& kit = s.kit;
  show(kit, kCategoryOptionPrompt);
  int16_t category = category_input(s, kCriteriaValueX, kCategoryRow, true);
  if (s.input_timed_out) category = 0;
  if (category == 0) put(kit, kCriteriaValueX, kCategoryRow, kAllCategories);
  blank(kit, kCategoryOptionPrompt);
  park(kit);
  return category;
}

std::string date_option(DoorSession& s) {
  Kit& kit = s.kit;
  show(kit, kDateOptionPrompt);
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

std::string ask_since_date(DoorSession& s, int x, int y) {
  Kit& kit = s.kit;
  const int this_year = kit.wall_time().date.year;
  // In the colour the prompt left.
  put(kit, x, y, kDateMask);
  DateParts parts;
  std::string& year = parts[2];
  int index = 1;
  bool done = false;
  s.input_timed_out = false;
  while (!done && !s.input_timed_out && !kit.session_over()) {
    if (index == 1) {
      ask_date_part(s, parts, index, done, false, x, y, 12);
    } else if (index == 2) {
      ask_date_part(s, parts, index, done, true, x + kDayOffset, y, 31);
    } else {
      kit.goto_xy(x + kYearOffset, y);
      const FieldEnd end = field_input(s, year, digits(4, false, true)).end;
      if (end == FieldEnd::kBackedOut) {
        year.clear();
        parts[1].clear();
        index = 2;
        put(kit, x + kDayOffset, y, "..");
      } else if (end == FieldEnd::kEnter && !year.empty() &&
                 (number_of_text(year) > this_year || number_of_text(year) < kFirstYear)) {
        year.clear();
        put(kit, x + kYearOffset, y, "....");
      } else {
        done = true;
      }
    }
  }
  std::string date = parts[2] + parts[0] + parts[1];
  // A time-out empties the entry, whatever was typed before it.
  if (date.size() < 8 || s.input_timed_out) {
    date.clear();
    put(kit, x, y, kAnyDate);
  }
  return date;
}

void ask_date_part(DoorSession& s, DateParts& parts, int& index, bool& done, bool allow_back_out,
                   int x, int y, int largest) {
  Kit& kit = s.kit;
  std::string& part = parts[static_cast<size_t>(index - 1)];
  kit.goto_xy(x, y);
  s.input_timed_out = false;
  // One character with word wrap: a second digit ends the input and comes
  // back as the carry.
  const FieldResult result = field_input(s, part, digits(1, true, allow_back_out));
  if (s.input_timed_out || kit.session_over() || part.empty()) {
    if (allow_back_out && !s.input_timed_out && result.end == FieldEnd::kBackedOut) {
      part.clear();
      --index;
      parts[static_cast<size_t>(index - 1)].clear();
      put(kit, x - kDayOffset, y, "..");
    } else {
      done = true;
    }
    return;
  }
  if (!result.carry.empty()) {
    part += result.carry;
    kit.display_macros("@X0F");
    kit.display(result.carry);
  }
  const int32_t value = number_of_text(part);
  if (value >= 1 && value <= 9) {
    if (part.size() == 1) {
      put(kit, x, y, "@X0F0" + part);
      part = "0" + part;
    }
    ++index;
  } else if (value >= 10 && value <= largest) {
    ++index;
  } else {
    part.clear();
    put(kit, x, y, "..");
  }
}

}  // namespace zobek
