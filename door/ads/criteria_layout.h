// SPDX-License-Identifier: GPL-2.0-or-later
// Where the criteria panel of "View Ads" stands in the main screen's menu
// panel: its texts with the blanks that erase them, the places of the three
// values, the prompts of row 16 and the place where the cursor waits.
#pragma once

namespace zobek {

// A text of the panel and the blanks that cover it and what the caller
// typed behind it.
struct CriteriaText {
  int x;
  int y;
  const char* text;
  int blank_width;
};

inline constexpr CriteriaText kCriteriaPanel[] = {
    {57, 3, "@X09VIEW ADS", 8},
    {53, 8, "@X0FC @X0Eategory : All", 15},
    {53, 9, "@X0FS @X0Eince    : All", 22},  // the date mask reaches column 74
    {53, 10, "@X0FK @X0Eeyword  :  *", 24},  // twelve letters reach column 76
    {53, 12, "@X0FQ @X0Euit To Main", 13},
    {45, 14, "@X0CChoose Option or Enter to Accept", 32},
};

// The current values stand at this column of rows 8 (category), 9 (date)
// and 10 (keyword).
inline constexpr int kCriteriaValueX = 65;
inline constexpr int kCategoryRow = 8;
inline constexpr int kSinceRow = 9;
inline constexpr int kKeywordRow = 10;

// The end of "Choose Option or Enter to Accept".
inline constexpr int kCriteriaParkX = 77;
inline constexpr int kCriteriaParkY = 14;

// The option prompts of row 16.
inline constexpr CriteriaText kCategoryOptionPrompt{44, 16,
                                                    "@X0FCategory (1-20) .... Enter for All", 34};
// "Date (MM/DD/YYYY) .. Enter for All", the board's date format between
// the brackets (the same width in each).
inline constexpr CriteriaText kDateOptionPrompt{44, 16, "@X0FDate (", 34};
inline constexpr const char* kDateOptionTail = ") .. Enter for All";
inline constexpr CriteriaText kKeywordOptionPrompt{43, 16,
                                                   "@X0FEnter Word (12 chars)  Enter for All", 36};

inline constexpr const char* kAllCategories = "@X0EAll";
inline constexpr const char* kKeywordDots = "............";
inline constexpr int kKeywordWidth = 12;
// The default's blank and star, and ten blanks over the dots behind them.
inline constexpr const char* kAnyKeyword = "@X0E *          ";
// The blanks behind a typed keyword reach one column past its twelve places.
inline constexpr int kKeywordBlankWidth = 13;

// The date entry takes the mask and the places of its parts from the
// board's date format (date_format.h); an incomplete date shows "All" over
// the whole mask.
inline constexpr const char* kAnyDate = "@X0EAll       ";
inline constexpr int kFirstYear = 1980;
// Why a part or a date was refused, below the prompt until the part is
// mended; the year's line ends with this year.
inline constexpr int kDateRefusalX = 44;
inline constexpr int kDateRefusalY = 17;
inline constexpr int kDateRefusalWidth = 34;
inline constexpr const char* kNotAMonth = "@X0CNot a date: the month is 1-12";
inline constexpr const char* kNotADay = "@X0CNot a date: no such day";
inline constexpr const char* kNoSuchDay = "@X0CNot a date: no such day then";
inline constexpr const char* kNotAYear = "@X0CNot a date: the year is 1980-";

}  // namespace zobek
