// SPDX-License-Identifier: GPL-2.0-or-later
// Where the door writes a message on the message cards (ADCRDM.SCR for
// writing, ADCRDVM.SCR for reading), in which colours, and the texts of
// their prompt row. Both cards put the fields at the same places; the
// labels, frame and dots around them are the sysop's. The table serves to
// draw a message and to blank it again.
#pragma once

#include <string>

#include "door/session/blanks.h"
#include "door/session/door_session.h"
#include "door/session/line_editor.h"
#include "shared/records.h"

namespace zobek {

// The screen files as the door names them.
inline constexpr const char* kMessageCardScreen = "Adcrdm.scr";
inline constexpr const char* kMessageReaderScreen = "ADCRDVM.SCR";

struct MessagePlace {
  int x;
  int y;
  const char* colour;
  int width;  // the widest text that stands there
};

inline constexpr MessagePlace kMessageHeader{15, 7, "", 16};
inline constexpr MessagePlace kMessageSender{18, 9, "@X0E", 40};
inline constexpr MessagePlace kMessageRecipient{18, 10, "@X0E", 40};
inline constexpr MessagePlace kMessageTitle{18, 11, "@X0E", 20};
inline constexpr MessagePlace kMessageDate{46, 11, "@X0E", 10};
inline constexpr MessagePlace kMessagePrice{19, 12, "@X0C", 10};
inline constexpr MessagePlace kMessagePhone{46, 12, "@X02", 14};
// Line i (1..6) at column 8 of row 14 + i.
inline constexpr TextLinesPlace kMessageLines{8, 15, "@X0E"};
inline constexpr int kMessagePromptRow = 21;

// Both sixteen characters wide, at the header's place.
inline constexpr const char* kMessageHeaderText = "@X02    Message:    ";
inline constexpr const char* kLocatingText = "@X8CLocating Message";

// Each prompt of the row with its column and the width it covers, so that
// it is blanked over its whole width.
struct PromptText {
  int x;
  const char* text;
  int width;
};
inline constexpr PromptText kLinesHint{23, "@X0AEnter on a blank line to exit!", 30};
inline constexpr PromptText kSaveEditAbort{28, "@X0AS ave  @X0FE dit  @X0CA bort", 20};
inline constexpr PromptText kNewEditSkip{
    16, "@X0AN ew Message   @X0FE dit Message   @X0CS kip Message", 44};
inline constexpr PromptText kEditLinesHint{16, "@X0A       Enter on a blank line to exit!         ",
                                           46};
// K eeps the message unread for the next visit.
inline constexpr PromptText kReaderPrompt{
    22, "@X0AL eave Message  @X0FC ontinue  @X0EK eep  @X0CQ uit", 39};
// The last message: C ontinue dimmed.
inline constexpr PromptText kReaderLastPrompt{
    22, "@X0AL eave Message  @X01C ontinue  @X0EK eep  @X0CQ uit", 39};

void show_prompt(Kit& kit, const PromptText& prompt);
void blank_prompt(Kit& kit, const PromptText& prompt);

// The header and the fields of the message above its text: sender,
// recipient, title, date, price and phone (texts from data go out with
// display, after their colour).
void draw_message_fields(Kit& kit, const MessageRecord& message);
// Line i (1..6) at its row in the lines' colour.
void draw_message_line(Kit& kit, const std::string& text, int i);

}  // namespace zobek
