#include "door/ads/description_editor.h"

#include "door/ads/card_layout.h"
#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

constexpr int kLineCount = static_cast<int>(kAdDescriptionLines);
constexpr int kLineWidth = static_cast<int>(kAdDescriptionWidth);

std::string& line(DescriptionLines& lines, int i) { return lines[static_cast<size_t>(i - 1)]; }

int row_of(int i) { return kCardDescriptionRow + i; }

std::string white_dots(size_t n) { return "@X0F" + std::string(n, '.'); }

// Shows a moved line at row_of(i). The rest of the row is set back to dots:
// a longer line may have stood there before, and its tail would otherwise
// stay on the screen as if it were part of the ad.
void show_line(Kit& kit, const std::string& text, int i) {
  kit.goto_xy(kCardDescriptionX, row_of(i));
  kit.display_macros(kDescriptionColour);
  kit.display(text);
  if (text.size() < kAdDescriptionWidth)
    kit.display_macros(white_dots(kAdDescriptionWidth - text.size()));
}

}  // namespace

void close_description_gap(Kit& kit, DescriptionLines& lines, int i) {
  int m = i;
  for (int j = i + 1; j <= kLineCount && !line(lines, j).empty(); ++j) {
    line(lines, j - 1) = line(lines, j);
    show_line(kit, line(lines, j - 1), j - 1);
    m = j;
  }
  line(lines, m).clear();
  if (m > 1) {
    kit.goto_xy(kCardDescriptionX, row_of(m));
    kit.display_macros(white_dots(kAdDescriptionWidth));
  }
}

void edit_description_lines(DoorSession& s, DescriptionLines& lines, DescriptionMode mode) {
  Kit& kit = s.kit;
  const bool close_gaps = mode == DescriptionMode::kExistingAd;
  int i = 1;
  std::string carry;
  bool finished = false;
  while (i <= kLineCount && !finished && !kit.session_over() && !s.input_timed_out) {
    std::string& current = line(lines, i);
    if (!carry.empty()) {
      // The carried word already is the start of this line.
      kit.goto_xy(kCardDescriptionX, row_of(i));
      kit.display_macros(kDescriptionColour);
      kit.display(carry);
    } else {
      kit.goto_xy(kCardDescriptionX + static_cast<int>(current.size()), row_of(i));
    }
    carry.clear();
    FieldOptions options;
    options.colour = kDescriptionColour;
    options.max_length = kLineWidth;
    // A word carried onto a line with text would overwrite it.
    options.wrap = i < kLineCount && line(lines, i + 1).empty();
    options.allow_back_out = i > 1 || close_gaps;
    options.max_waits = kPromptWaits;
    std::string typed = current;
    FieldResult typed_line = field_input(s, typed, options);
    carry = std::move(typed_line.carry);

    if (typed_line.end == FieldEnd::kBackedOut) {
      current.clear();
      if (close_gaps) close_description_gap(kit, lines, i);
      if (i > 1) --i;
    } else if (i < kLineCount && !typed.empty()) {
      current = typed;
      ++i;
      if (!carry.empty()) line(lines, i) = carry;
    } else {
      current = typed;
      if (typed.empty() && close_gaps) close_description_gap(kit, lines, i);
      finished = true;
    }
  }
}

void edit_ad_description(DoorSession& s, DescriptionLines& lines) {
  Kit& kit = s.kit;
  drop_type_ahead(kit);
  uint8_t choice = 'E';
  if (!line(lines, 1).empty()) {
    show_card_prompt(kit, kDescriptionQuestion);
    choice = wait_for_answer(kit, "NES");
    // Silence counts as E; the end of the session as S (nothing more asked).
    if (choice == 0) choice = kit.session_over() ? 'S' : 'E';
  }
  if (choice == 'S') {
    blank_card_prompt(kit, kDescriptionQuestion);
    return;
  }
  if (choice == 'N') {
    for (int i = 1; i <= kLineCount && !line(lines, i).empty(); ++i) {
      kit.goto_xy(kCardDescriptionX, row_of(i));
      kit.display_macros(white_dots(line(lines, i).size()));
      line(lines, i).clear();
    }
  }
  show_card_prompt(kit, kEditDescriptionHint);
  edit_description_lines(s, lines, DescriptionMode::kExistingAd);
  blank_card_prompt(kit, kEditDescriptionHint);
}

}  // namespace zobek
