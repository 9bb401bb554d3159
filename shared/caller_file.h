// SPDX-License-Identifier: GPL-2.0-or-later
// CALLERS.DAT: what the door remembers of each caller between calls, the day
// of his last visit and the searches he saved (at most five), in one record
// of 171 bytes per caller, no header:
//   offset 0    name, text of width 40 (as the caller's name was given)
//   offset 41   last visit, text of width 8 (YYYYMMDD; empty: none yet)
//   offset 50   five saved searches of 24 bytes each:
//               +0 in use (1) or free (0)
//               +1 category, 0 for all, else 1..20
//               +2 since date, text of width 8 (empty: any date)
//               +11 keyword, text of width 12 (empty: any ad)
//   offset 170  0; kept for a mark of its own (the compaction's rule for
//               every record file: a record marked there is dropped)
// A caller's record is found by his name as same_caller compares names
// (shared/caller_name.h); a name has at most one record. The door rewrites a record in place, or
// appends one, under the file's own byte of ZOBEK.LCK, reading it again inside the lock, so two
// nodes never lose each other's change nor give one caller two records. The
// compaction, alone in the directory, drops the records of callers not seen
// for the sysop's number of days through a temp file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/caller_name.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"

namespace zobek {

inline constexpr const char* kCallerFile = "CALLERS.DAT";
inline constexpr const char* kCallerTempFile = "CALLPURG.TMP";
constexpr size_t kCallerRecordSize = 171;
constexpr size_t kCallerMarkOffset = 170;
constexpr size_t kCallerNameOffset = 0, kCallerNameWidth = 40;
constexpr size_t kCallerVisitOffset = 41, kCallerVisitWidth = 8;
constexpr size_t kSavedSearchesOffset = 50, kSavedSearchSize = 24;
constexpr size_t kMaxSavedSearches = 5;
constexpr size_t kSearchSinceWidth = 8, kSearchKeywordWidth = 12;

struct SavedSearch {
  int16_t category = 0;    // 0: all categories
  std::string since_date;  // "" or YYYYMMDD
  std::string keyword;     // "" or at most 12 characters
  bool operator==(const SavedSearch&) const = default;
};

struct CallerRecord {
  std::string name;
  std::string last_visit;             // "" or YYYYMMDD
  std::vector<SavedSearch> searches;  // at most five, in the order saved
};

using CallerBytes = std::array<uint8_t, kCallerRecordSize>;
CallerBytes encode_caller(const CallerRecord& caller);
// A category outside 0..20 reads as 0; at most five searches.
CallerRecord decode_caller(const uint8_t* bytes);

// The caller's record, or one with only his name when the file has none (a
// missing file holds none). False when the file cannot be read.
bool read_caller(const DoorDir& dir, std::string_view name, CallerRecord* caller,
                 FileFailure* failure = nullptr);

// Changes the caller's record: under the file's lock the record is read
// again, handed to `change` (a fresh one with his name when he has none) and
// stored in place, or appended, synced. `change` returns false to store
// nothing. False when the file fails; nothing is then changed.
bool update_caller(const DoorDir& dir, std::string_view name,
                   const std::function<bool(CallerRecord&)>& change,
                   FileFailure* failure = nullptr);

// Every record of the file in order; a missing file gives none.
bool read_all_callers(const DoorDir& dir, std::vector<CallerRecord>* callers,
                      FileFailure* failure = nullptr);

}  // namespace zobek
