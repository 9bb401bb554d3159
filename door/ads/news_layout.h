// SPDX-License-Identifier: GPL-2.0-or-later
// Where the texts of the saved searches and of the log-on notice stand in
// the main screen's right panel (columns 43 to 78 of rows 3 to 19), with
// their colour codes: the list's offer to save its search, the choice of a
// search to drop when five are kept, and the notice of what is new since
// the caller's last visit with its keys.
#pragma once

namespace zobek {

struct NewsText {
  int x;
  int y;
  const char* text;
  int blank_width;  // what covers the text again
};

// The list of a view offers its search on the row above its prompt, right
// of the list's "P revious page", and tells when it is kept.
inline constexpr NewsText kSaveOffer{62, 18, "@X0AS ave This Search", 17};
inline constexpr NewsText kSearchSaved{62, 18, "@X0ESEARCH SAVED!", 17};
inline constexpr char kSaveKey = 'S';
inline constexpr int kSearchSavedMs = 1500;

// A search's line, on the notice and in the choice of the one to drop: its
// number, its keyword (a star for any ad) and its category ("All"), and on
// the notice the count of its new ads.
inline constexpr int kSearchLineX = 43;
inline constexpr int kSearchKeywordX = 45;
inline constexpr int kSearchCategoryX = 58;
inline constexpr int kSearchCategoryWidth = 14;
inline constexpr int kSearchCountX = 73;
inline constexpr int kSearchCountWidth = 5;
inline constexpr const char* kSearchNumberColour = "@X0F";
inline constexpr const char* kSearchKeywordColour = "@X0E";
inline constexpr const char* kSearchCategoryColour = "@X0B";
inline constexpr const char* kSearchCountColour = "@X0C";
inline constexpr const char* kSearchNothingNewColour = "@X07";
inline constexpr const char* kAnyKeywordStar = "*";
inline constexpr const char* kAllCategoriesName = "All";

// The choice of a search to drop, when a sixth is saved.
inline constexpr NewsText kKeptTitle{50, 3, "@X09YOU KEEP FIVE SEARCHES", 22};
inline constexpr int kKeptFirstRow = 5;
inline constexpr NewsText kDropWhich{46, 19, "@X0ADrop Which? [1-5]  @X0FQ @X0Auit", 30};
inline constexpr int kDropWhichCursorX = 76;
// The notice's own question: which of its searches to drop.
inline constexpr NewsText kDropWhichShown{46, 19, "@X0ADrop Search # [1-", 30};
inline constexpr const char* kDropWhichShownTail = "]  @X0FQ @X0Auit";

// The notice.
inline constexpr NewsText kNewsTitle{52, 3, "@X09WHAT WAITS FOR YOU", 18};
inline constexpr NewsText kNewsSearchesHead{43, 4, "@X0BNew ads for your searches:", 29};
inline constexpr int kNewsFirstSearchRow = 5;
inline constexpr NewsText kNewsDueHead{43, 11, "@X0BYour ads about to expire:", 28};
inline constexpr int kNewsFirstDueRow = 12;
inline constexpr int kNewsDueRows = 4;
inline constexpr int kDueTitleX = 45;
inline constexpr int kDueWhenX = 66;
inline constexpr const char* kDueTitleColour = "@X0E";
inline constexpr const char* kRenewMark = "@X0FR";
// When the ad goes: at the next compaction, or in so many days.
inline constexpr const char* kDueNow = "@X0CTO BE REMOVED";
inline constexpr const char* kDueInOneDay = "@X0CIN 1 DAY";
inline constexpr const char* kDueInDaysHead = "@X0CIN ";
inline constexpr const char* kDueInDaysTail = " DAYS";
inline constexpr NewsText kAdRenewed{43, 16, "@X0EAD RENEWED: @X0F", 36};
inline constexpr int kAdRenewedMs = 1500;
inline constexpr NewsText kNewsMessages{43, 17, "@X0EMessages waiting: @X0F", 36};

// The keys, on row 19: each part only when it applies.
inline constexpr int kNewsPromptX = 43;
inline constexpr int kNewsPromptY = 19;
inline constexpr int kNewsPromptWidth = 36;
inline constexpr const char* kNewsViewKeys = "@X0F# @X0Aiew  ";
inline constexpr const char* kNewsRenewKey = "@X0FR @X0Aenew  ";
inline constexpr const char* kNewsDropKey = "@X0FD @X0Arop  ";
inline constexpr const char* kNewsMenuKey = "@X0FM @X0Aenu";
inline constexpr char kRenewKey = 'R';
inline constexpr char kDropKey = 'D';
inline constexpr int kNewsCursorX = 76;

}  // namespace zobek
