// SPDX-License-Identifier: GPL-2.0-or-later
// Where the door writes an ad onto the ad card screen (ADCRD.SCR for
// entering and editing, ADCRDV.SCR for viewing), in which colours, and the
// small drawing and editing steps that placing, editing and viewing an ad
// share. The labels, frame and dots around these places are the sysop's.
#pragma once

#include <string>
#include <string_view>

#include "door/session/blanks.h"
#include "door/session/door_session.h"
#include "door/session/field_input.h"

namespace zobek {

// The card screen for entering and editing an ad, as the door names it.
inline constexpr const char* kAdCardScreen = "Adcrd.scr";

struct CardPlace {
  int x;
  int y;
};

inline constexpr CardPlace kCardCategory{8, 7};
inline constexpr CardPlace kCardSeller{14, 10};
inline constexpr CardPlace kCardTitle{14, 11};
inline constexpr CardPlace kCardPhone{43, 11};
inline constexpr CardPlace kCardExtra{64, 11};
inline constexpr CardPlace kCardPrice{15, 12};
inline constexpr CardPlace kCardDate{43, 12};
inline constexpr CardPlace kCardContact{23, 14};
// Description line i (1..6) stands at column 8 of row kCardDescriptionRow + i.
inline constexpr int kCardDescriptionX = 8;
inline constexpr int kCardDescriptionRow = 14;
inline constexpr int kCardPromptRow = 21;

inline constexpr const char* kSellerColour = "@X0E";
inline constexpr const char* kTitleColour = "@X0E";
inline constexpr const char* kPhoneColour = "@X02";
inline constexpr const char* kExtraColour = "@X02";
inline constexpr const char* kPriceColour = "@X0C";
inline constexpr const char* kDateColour = "@X0E";
inline constexpr const char* kDescriptionColour = "@X0E";

// Stands on the card instead of a phone number; 43 characters wide.
inline constexpr const char* kContactLine =
    "@X82*@X0F*@X86* @X0FContact seller by @X0CLEAVING @X0Fa message @X82*@X0F*@X86*";
inline constexpr int kContactLineWidth = 43;

// The prompts and hints of the card's prompt row (kCardPromptRow): where
// each text starts and the blanks that take it away again.
struct CardPrompt {
  int x;
  const char* text;
  int blank_x;
  int blank_width;
};

inline constexpr CardPrompt kSaveEditAbortPrompt{28, "@X0AS ave  @X0FE dit  @X0CA bort", 28, 20};
// The answer is typed just behind the brackets, at kDeleteAnswerX.
inline constexpr CardPrompt kDeleteQuestion{23, "@X0E    Delete this AD? [Y/N]     ", 23, 34};
inline constexpr int kDeleteAnswerX = 48;
inline constexpr CardPrompt kDescriptionQuestion{
    20, "@X0AN ew Desc   @X0FE dit Desc   @X0CS kip Desc", 20, 35};
// The hint while the lines are typed: placing an ad, and editing one.
inline constexpr CardPrompt kNewDescriptionHint{23, "@X0AEnter on a blank line to exit!", 23, 30};
// The hint while the title of a new ad is typed: the way off the card.
inline constexpr CardPrompt kNewTitleHint{23, "@X0AEsc on an empty title to leave", 23, 33};
inline constexpr CardPrompt kEditDescriptionHint{20, "@X0A   Enter on a blank line to exit!  ", 23,
                                                 30};
// The ad view's prompts: for the ad's seller, for the janitor and for every
// other caller.
inline constexpr CardPrompt kSellerViewPrompt{27, "@X0FE dit  @X0AD elete  @X0CQ uit", 27, 21};
inline constexpr CardPrompt kJanitorViewPrompt{23, "@X0FL eave Message  @X0AD elete  @X0CQ uit", 23,
                                               29};
inline constexpr CardPrompt kCallerViewPrompt{27, "@X0AL eave Message  @X0CQ uit", 27, 21};

void show_card_prompt(Kit& kit, const CardPrompt& prompt);
void blank_card_prompt(Kit& kit, const CardPrompt& prompt);

// The category's colour code and name at 8, 7. A category outside 1..20
// draws nothing.
void draw_card_category(DoorSession& s, int category);
// "@X0E" and the stored date YYYYMMDD as MM/DD/YYYY at 43, 12.
void draw_card_date(DoorSession& s, const std::string& date);
void show_contact_line(DoorSession& s);
void blank_contact_line(DoorSession& s);

// Edits one card field with field_input: the cursor behind its text at
// (place.x + length, place.y), the colour sent first, no wrap, no back-out,
// six waits; with allow_escape, Escape on the empty field ends it
// (FieldEnd::kEscaped).
FieldEnd edit_card_field(DoorSession& s, std::string& text, CardPlace place,
                         std::string_view colour, int width, bool allow_escape = false);

}  // namespace zobek
