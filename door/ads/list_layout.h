// SPDX-License-Identifier: GPL-2.0-or-later
// Where the lists of ads stand in the main screen's right panel: the rows
// and columns of the fifteen entries and their colours, the prompt of row
// 19 with its two-digit field, the "SEARCHING!" banner and the "NO RECORDS
// FOUND!!" notice, and the category number at the left that is lit while
// its category is searched and listed. Viewing, editing and deleting ads
// draw their lists with these.
#pragma once

namespace zobek {

// Entry i (1..15) stands on row kListFirstRow - 1 + i.
inline constexpr int kListFirstRow = 3;
inline constexpr int kListedAds = 15;
inline constexpr int kListNumberX = 43;
inline constexpr int kListTitleX = 47;
inline constexpr int kListPriceX = 68;

// In a list over several categories each entry shows its category's
// number in two digits at kListCategoryX, and the title behind it, cut to
// kListCategoryTitleWidth, so that the price keeps its place.
inline constexpr int kListCategoryX = 47;
inline constexpr const char* kListCategoryColour = "@X03";
inline constexpr int kListCategoryTitleX = 50;
inline constexpr int kListCategoryTitleWidth = 17;

struct EntryColours {
  const char* number;
  const char* title;
  const char* price;
};
inline constexpr EntryColours kLiveEntry{"@X0F", "@X0E", "@X0C"};
// An ad deleted while the list is up stays in it, dimmed.
inline constexpr EntryColours kDeletedEntry{"@X01", "@X01", "@X01"};

// "Q uit  C ontinue  [#1-nn] [..]" at 46, 19, the choice typed at 73, 19.
inline constexpr int kListPromptX = 46;
inline constexpr int kListPromptY = 19;
inline constexpr int kChoiceX = 73;
inline constexpr const char* kChoiceDots = "@X0F..";
inline constexpr const char* kChoiceColour = "@X02";
inline constexpr const char* kContinueOffered = "@X0B";
inline constexpr const char* kContinueDimmed = "@X01";

// Above the list, how many ads the pages shown so far hold: "Ads 16-30
// (45 found so far)", or "(45 found)" once the last page is known.
inline constexpr int kListHeaderX = 44;
inline constexpr int kListHeaderY = 2;
inline constexpr int kListHeaderWidth = 35;
inline constexpr const char* kListHeaderColour = "@X0B";
inline constexpr const char* kListFoundColour = "@X03";

// P goes back a page: the hint below the list, dimmed on the first page.
inline constexpr int kBackHintX = 46;
inline constexpr int kBackHintY = 18;
inline constexpr const char* kBackOffered = "@X0AP revious page";
inline constexpr const char* kBackDimmed = "@X01P revious page";
inline constexpr int kBackHintWidth = 15;

inline constexpr int kBannerX = 53;
inline constexpr int kBannerY = 10;
inline constexpr const char* kSearchingBanner = "@X8F.. @X0ASEARCHING! @X8F..";
inline constexpr int kBannerWidth = 16;

inline constexpr int kNoRecordsX = 52;
inline constexpr int kNoRecordsY = 10;
inline constexpr const char* kNoRecords = "@X0CNO RECORDS FOUND!!";
inline constexpr int kNoRecordsWidth = 18;
inline constexpr int kNoRecordsMs = 3000;

// Where the cursor waits while the door searches or shows the notice.
inline constexpr int kWaitingX = 76;
inline constexpr int kWaitingY = 19;

// The category's number at column 1 of its row, in these colours.
inline constexpr int kCategoryNumberX = 1;
inline constexpr const char* kCategoryLit = "@X09";
inline constexpr const char* kCategoryDark = "@X0F";

}  // namespace zobek
