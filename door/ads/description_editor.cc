// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/description_editor.h"

#include "door/ads/card_layout.h"
#include "door/session/line_editor.h"
#include "door/session/prompt_keys.h"

namespace zobek {

namespace {

constexpr int kLineCount = static_cast<int>(kAdDescriptionLines);

// The lines are passed straight to the shared editor, so both sides must agree on their number and
// width; a change to one alone stops the build.
static_assert(kAdDescriptionLines == static_cast<size_t>(kTextLineCount) &&
              kAdDescriptionWidth == static_cast<size_t>(kTextLineWidth));

constexpr TextLinesPlace kDescriptionPlace{kCardDescriptionX, kCardDescriptionRow + 1,
                                           kDescriptionColour};

std::string& line(DescriptionLines& lines, int i) { return lines[static_cast<size_t>(i - 1)]; }

int row_of(int i) { return kCardDescriptionRow + i; }

}  // namespace

void close_description_gap(Kit& kit, DescriptionLines& lines, int i) {
  close_text_gap(kit, lines, i, kDescriptionPlace);
}

void edit_description_lines(DoorSession& s, DescriptionLines& lines, DescriptionMode mode) {
  edit_text_lines(
      s, lines,
      mode == DescriptionMode::kExistingAd ? TextLinesMode::kExistingText : TextLinesMode::kNewText,
      kDescriptionPlace);
}

void edit_ad_description(DoorSession& s, DescriptionLines& lines) {
  Kit& kit = s.kit;
  uint8_t choice = 'E';
  if (!line(lines, 1).empty()) {
    // N erases the description: no key typed before the question answers it.
    drop_type_ahead(kit);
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
