// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/messages/message_card_layout.h"

#include "shared/date_format.h"

namespace zobek {

namespace {

void draw_text(Kit& kit, const MessagePlace& place, const std::string& text) {
  kit.goto_xy(place.x, place.y);
  kit.display_macros(place.colour);
  kit.display(text);
}

}  // namespace

void show_prompt(Kit& kit, const PromptText& prompt) {
  kit.goto_xy(prompt.x, kMessagePromptRow);
  kit.display_macros(prompt.text);
}

// The width leaves out colour codes: kLinesHint covers 30 columns, without the four characters of
// "@X0A".
void blank_prompt(Kit& kit, const PromptText& prompt) {
  show_blanks(kit, prompt.x, kMessagePromptRow, prompt.width);
}

void draw_message_fields(Kit& kit, const MessageRecord& message) {
  kit.goto_xy(kMessageHeader.x, kMessageHeader.y);
  kit.display_macros(kMessageHeaderText);
  draw_text(kit, kMessageSender, message.sender);
  draw_text(kit, kMessageRecipient, message.recipient);
  draw_text(kit, kMessageTitle, message.title);
  kit.goto_xy(kMessageDate.x, kMessageDate.y);
  kit.display_macros(kMessageDate.colour);
  kit.display(format_date(message.date, kit.config().date_format));
  draw_text(kit, kMessagePrice, message.price);
  draw_text(kit, kMessagePhone, message.phone);
}

void draw_message_line(Kit& kit, const std::string& text, int i) {
  kit.goto_xy(kMessageLines.x, kMessageLines.first_row + i - 1);
  kit.display_macros(kMessageLines.colour);
  kit.display(text);
}

}  // namespace zobek
