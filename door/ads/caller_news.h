// SPDX-License-Identifier: GPL-2.0-or-later
// What is new for a caller since his last visit, gathered in one pass over
// the ad files: for each of his saved searches the number of live ads that
// match it and are dated on or after the later of his last visit and the
// search's own date (far ads included), and his own live ads that the next
// compaction removes for age or that reach their category's day limit
// within three days.
//
// One pass over each ad file serves every search and the caller's own ads:
// a run of records read once is tested against each search that covers
// the category, each test scanning the run as one block (ad_filter.h).
// Nothing is skipped by the order of the records: the import of a far
// board's backlog appends older ads after newer ones, and a renewed ad
// keeps its place with a new date, so whole files are read; a category no
// search covers and whose ads never expire is not read at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/ads/ad_files.h"
#include "door/session/door_session.h"
#include "shared/caller_file.h"

namespace zobek {

// An ad reaches its day limit within this many days: the caller is told.
inline constexpr int kDueWithinDays = 3;

struct DueAd {
  AdRecord ad;            // with its category and record number
  int64_t days_left = 0;  // 0: the next compaction removes it
};

struct CallerNews {
  std::vector<int64_t> new_ads;  // by saved search, in their order
  std::vector<DueAd> due;        // by category, then by place in the file
  int messages = 0;              // the caller's unread messages
  // A search has new ads or an ad is due: the notice is shown.
  bool worth_telling() const;
};

// The date from which a saved search's ads count as new: the later of the
// caller's last visit and the search's own date ("" when neither is set).
std::string new_since(const SavedSearch& search, const std::string& last_visit);

// The days before an ad stored on `date` goes under the category's day
// limit: 0 when the next compaction removes it, -1 when it never goes by
// age (limit 0).
int64_t days_left(std::string_view date, int limit, const CivilDate& today);

// Counts the news of the caller (his name as the session has it, his record
// as read) on the categories given. kAdFile with *error_category on a
// failed ad file.
DoorError gather_news(const DoorDir& dir, const CategoryTable& categories,
                      std::string_view caller_name, const CallerRecord& caller,
                      const CivilDate& today, CallerNews* news, int16_t* error_category,
                      FileFailure* failure = nullptr);

}  // namespace zobek
