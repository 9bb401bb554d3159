// SPDX-License-Identifier: GPL-2.0-or-later
// "M" at the category prompt of E and D: the caller's own live ads in every
// category in one list (every live ad for a janitor deleting), each with
// its category, fifteen to a page; C goes on, P goes back, and an ad chosen
// opens as if its category had been typed and the ad chosen from its list.
#pragma once

#include <cstdint>

#include "door/session/door_session.h"
#include "shared/records.h"

namespace zobek {

// What the category prompt of E and D answers besides 1..20 and 0.
inline constexpr int16_t kEveryCategory = -1;

// The hint under the prompt, at 44, 16 (the janitor's for his D), and the
// blanks that cover either.
inline constexpr int kEveryCategoryHintX = 44;
inline constexpr int kEveryCategoryHintY = 16;
inline constexpr const char* kOwnAdsHint = "@X0FM @X0Ey ads in every category";
inline constexpr const char* kEveryAdHint = "@X0FM @X0E= every ad, every category";
inline constexpr int kEveryCategoryHintWidth = 29;

// The category prompt of E and D with the M hint: 1..20, kEveryCategory
// for M, or 0 (Enter on the empty field, silence, the end of the session).
// The title, the prompt, the hints stay on the screen for the caller to
// clear.
int16_t ask_category_or_every(DoorSession& s, int title_x, const char* title, const char* hint);

// Blanks the M hint.
void clear_every_category_hint(DoorSession& s);

// The list over every category, with `open` for the chosen ad, until Q,
// silence, an error or the end of the session. all_sellers: every seller's
// ads, not only the caller's.
void list_every_category(DoorSession& s, bool all_sellers, void (*open)(DoorSession&, AdRecord&));

}  // namespace zobek
