// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/session/line_editor.h"

#include "door/session/field_input.h"
#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

std::string& line(TextLines& lines, int i) { return lines[static_cast<size_t>(i - 1)]; }

int row_of(const TextLinesPlace& place, int i) { return place.first_row + i - 1; }

// Shows a moved line at its new row. The rest of the row is set back to
// dots: a longer line may have stood there before, and its tail would
// otherwise stay on the screen as if it were part of the text.
void show_line(Kit& kit, const std::string& text, int i, const TextLinesPlace& place) {
  kit.goto_xy(place.x, row_of(place, i));
  kit.display_macros(place.colour);
  kit.display(text);
  const size_t width = static_cast<size_t>(kTextLineWidth);
  if (text.size() < width) kit.display_macros(white_dots(width - text.size()));
}

}  // namespace

std::string white_dots(size_t n) { return "@X0F" + std::string(n, '.'); }

void close_text_gap(Kit& kit, TextLines& lines, int i, const TextLinesPlace& place) {
  int m = i;
  for (int j = i + 1; j <= kTextLineCount && !line(lines, j).empty(); ++j) {
    line(lines, j - 1) = line(lines, j);
    show_line(kit, line(lines, j - 1), j - 1, place);
    m = j;
  }
  line(lines, m).clear();
  if (m > 1) {
    kit.goto_xy(place.x, row_of(place, m));
    kit.display_macros(white_dots(static_cast<size_t>(kTextLineWidth)));
  }
}

void edit_text_lines(DoorSession& s, TextLines& lines, TextLinesMode mode,
                     const TextLinesPlace& place) {
  Kit& kit = s.kit;
  const bool close_gaps = mode == TextLinesMode::kExistingText;
  int i = 1;
  std::string carry;
  bool finished = false;
  while (i <= kTextLineCount && !finished && !kit.session_over() && !s.input_timed_out) {
    std::string& current = line(lines, i);
    if (!carry.empty()) {
      // The carried word already is the start of this line.
      kit.goto_xy(place.x, row_of(place, i));
      kit.display_macros(place.colour);
      kit.display(carry);
    } else {
      kit.goto_xy(place.x + static_cast<int>(current.size()), row_of(place, i));
    }
    carry.clear();
    FieldOptions options;
    options.colour = place.colour;
    options.max_length = kTextLineWidth;
    // A word carried onto a line with text would overwrite it.
    options.wrap = i < kTextLineCount && line(lines, i + 1).empty();
    options.allow_back_out = i > 1 || close_gaps;
    options.max_waits = kPromptWaits;
    std::string typed = current;
    FieldResult typed_line = field_input(s, typed, options);
    carry = std::move(typed_line.carry);

    if (typed_line.end == FieldEnd::kBackedOut) {
      current.clear();
      if (close_gaps) close_text_gap(kit, lines, i, place);
      if (i > 1) --i;
    } else if (i < kTextLineCount && !typed.empty()) {
      current = typed;
      ++i;
      if (!carry.empty()) line(lines, i) = carry;
    } else {
      current = typed;
      if (typed.empty() && close_gaps) close_text_gap(kit, lines, i, place);
      finished = true;
    }
  }
  // What a paste had beyond the last line, or behind the blank line that
  // ended the text, has no place: it goes, and the bell says so.
  if (finished && !kit.session_over() && kit.key_ready()) {
    drop_type_ahead(kit);
    kit.bell();
  }
}

}  // namespace zobek
