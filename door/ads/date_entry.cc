// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/date_entry.h"

#include <array>

#include "door/ads/criteria_layout.h"
#include "door/session/blanks.h"
#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"
#include "shared/civil_date.h"
#include "shared/date_format.h"
#include "shared/text.h"

namespace zobek {

namespace {

void put(Kit& kit, int x, int y, const std::string& text) {
  kit.goto_xy(x, y);
  kit.display_macros(text);
}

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

std::string dots(int width) { return std::string(static_cast<size_t>(width), '.'); }

// The entry's state: the parts as typed, by kind (month, day, year).
struct Entry {
  DoorSession& s;
  const DateField& field;
  int x;
  int y;
  int this_year;
  std::array<std::string, 3> parts;  // indexed by DateField::Part
  bool refusal_shown = false;
  // A digit typed into the full year that leads the date: the next part's
  // first.
  std::string carried;

  std::string& part(int index) { return parts[static_cast<size_t>(field.order[index])]; }
  int column(int index) const { return x + field.offset[index]; }
  int width(int index) const { return field.width[index]; }

  void refuse(int index, const std::string& why) {
    part(index).clear();
    put(s.kit, column(index), y, "@X0F" + dots(width(index)));
    put(s.kit, kDateRefusalX, kDateRefusalY, why);
    refusal_shown = true;
  }
  void clear_refusal() {
    if (!refusal_shown) return;
    show_blanks(s.kit, kDateRefusalX, kDateRefusalY, kDateRefusalWidth);
    refusal_shown = false;
  }
};

// The most days the month can have in any year; 31 before the month is known.
int most_days(const std::string& month) {
  const int32_t m = number_of_text(month);
  if (month.empty() || m < 1 || m > 12) return 31;
  return days_in_month(2000, m);  // a leap year: 29 February may still be
}

enum class PartEnd { kNext, kBack, kDone, kAgain };

// A month or a day: a first digit and a second one that the one-character
// field carries back.
PartEnd two_digit_part(Entry& e, int index) {
  Kit& kit = e.s.kit;
  std::string& part = e.part(index);
  kit.goto_xy(e.column(index), e.y);
  if (!e.carried.empty()) {
    part = e.carried;
    e.carried.clear();
    kit.display_macros("@X0F");
    kit.display(part);
  }
  e.s.input_timed_out = false;
  const FieldResult result = field_input(e.s, part, digits(1, true, index > 0));
  if (e.s.input_timed_out || kit.session_over()) return PartEnd::kDone;
  if (part.empty()) return result.end == FieldEnd::kBackedOut ? PartEnd::kBack : PartEnd::kDone;
  if (!result.carry.empty()) {
    part += result.carry;
    kit.display_macros("@X0F");
    kit.display(result.carry);
  }
  const bool month = e.field.order[index] == DateField::kMonth;
  const int32_t value = number_of_text(part);
  const int largest = month ? 12 : most_days(e.parts[DateField::kMonth]);
  if (value < 1 || value > largest) {
    e.refuse(index, month ? kNotAMonth : kNotADay);
    return PartEnd::kAgain;
  }
  if (part.size() == 1) {
    put(kit, e.column(index), e.y, "@X0F0" + part);
    part = "0" + part;
  }
  return PartEnd::kNext;
}

PartEnd year_part(Entry& e, int index) {
  Kit& kit = e.s.kit;
  std::string& year = e.part(index);
  kit.goto_xy(e.column(index) + static_cast<int>(year.size()), e.y);
  // A year that leads the date goes on to the month when a fifth digit
  // meets it full, as a month's or a day's second digit ends its part.
  const bool leads = index < 2;
  const FieldResult result = field_input(e.s, year, digits(4, leads, index > 0));
  if (result.end == FieldEnd::kBackedOut) return PartEnd::kBack;
  const bool wrapped = result.end == FieldEnd::kWrapped;
  if ((result.end != FieldEnd::kEnter && !wrapped) || year.empty()) return PartEnd::kDone;
  const int32_t value = number_of_text(year);
  if (year.size() != 4 || value > e.this_year || value < kFirstYear) {
    e.refuse(index, kNotAYear + text_of_number(e.this_year));
    return PartEnd::kAgain;
  }
  if (wrapped) e.carried = result.carry;
  return PartEnd::kNext;
}

// The index of the day among the parts typed.
int day_index(const DateField& field) {
  for (int i = 0; i < 3; ++i) {
    if (field.order[i] == DateField::kDay) return i;
  }
  return 1;
}

}  // namespace

std::string ask_since_date(DoorSession& s, int x, int y) {
  Kit& kit = s.kit;
  Entry e{s, date_field(kit.config().date_format), x, y, kit.wall_time().date.year, {}, false, {}};
  // In the colour the prompt left.
  put(kit, x, y, e.field.mask);
  int index = 0;
  bool done = false;
  s.input_timed_out = false;
  while (!done && !s.input_timed_out && !kit.session_over()) {
    if (index == 3) {
      // Every part is there: the day must be one of the month's that year.
      const int year = number_of_text(e.parts[DateField::kYear]);
      const int month = number_of_text(e.parts[DateField::kMonth]);
      if (number_of_text(e.parts[DateField::kDay]) <= days_in_month(year, month)) break;
      index = day_index(e.field);
      e.refuse(index, kNoSuchDay);
      continue;
    }
    const bool year = e.field.order[index] == DateField::kYear;
    const PartEnd end = year ? year_part(e, index) : two_digit_part(e, index);
    switch (end) {
      case PartEnd::kNext:
        e.clear_refusal();
        ++index;
        break;
      case PartEnd::kBack:
        // Backspace on the empty part: the part before, emptied.
        e.part(index).clear();
        --index;
        e.part(index).clear();
        put(kit, e.column(index), y, "@X0F" + dots(e.width(index)));
        break;
      case PartEnd::kAgain:
        break;
      case PartEnd::kDone:
        done = true;
        break;
    }
  }
  e.clear_refusal();
  std::string date =
      e.parts[DateField::kYear] + e.parts[DateField::kMonth] + e.parts[DateField::kDay];
  // A time-out empties the entry, whatever was typed before it.
  if (index < 3 || date.size() < 8 || s.input_timed_out) {
    date.clear();
    put(kit, x, y, kAnyDate);
  }
  return date;
}

}  // namespace zobek
