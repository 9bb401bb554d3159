// SPDX-License-Identifier: GPL-2.0-or-later
// What the door directory holds, read the way the next maintenance run
// would read it, without changing a byte: for --report. For every ad file
// and for MESS.DAT the counts of live, deleted and expired records, and
// whether the next compaction works through the file (only a flagged file,
// or one whose first record is past its age limit, is); for MESSNAME.DAT
// whether it agrees with the unread mail; the deletion flags; and whether
// the next run would stop on an input file before its passes.
//
// The survey reads each data file under the file's own lock byte
// (DoorDir::with_lock), so a door's store never shows half-done; it never
// creates a file (a missing DELTRK.DAT is read as the run would create it,
// every flag raised). Free disk space is not judged: the run tests it when
// it gets to each file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/civil_date.h"
#include "shared/door_dir.h"
#include "shared/records.h"
#include "shared/day_limit.h"
#include "utility/report/caller_survey.h"

namespace zobek {

// A file of fixed records as it stands.
struct FileState {
  bool exists = false;
  bool read_only = false;  // write bits clear: the run leaves it alone
  int64_t bytes = 0;
  int64_t torn_tail_bytes = 0;  // after the last whole record
  bool readable = true;         // false: a read failed, the counts stop there
  std::string why;              // when not readable: the path, the step, the reason
};

struct CategorySurvey {
  int number = 0;
  std::string file;  // "AD05.dat"
  std::string name;  // from CATEGORY.DAT, CP437 as stored; "" when unnamed
  DayLimit day_limit;  // from CATEGORY.DAT
  bool flagged = false;
  FileState state;
  int64_t live = 0;     // not marked deleted
  int64_t deleted = 0;  // marked deleted
  int64_t expired = 0;  // live ones past the day limit
  // Stored dates (YYYYMMDD) of the oldest and newest live ad; "" without.
  std::string oldest_live;
  std::string newest_live;
  bool compacted_next_run = false;
  int64_t removed_next_run = 0;  // deleted + expired when compacted, else 0
};

struct RecipientCount {
  std::string name;  // trailing blanks cut, CP437 as stored
  int64_t live = 0;  // unread messages for the name
};

struct MessageSurvey {
  FileState state;
  bool flagged = false;
  int64_t total = 0;
  int64_t read = 0;     // marked read (deleted)
  int64_t live = 0;     // unread: total = read + live
  int64_t expired = 0;  // live ones past the message age limit
  bool compacted_next_run = false;
  int64_t removed_next_run = 0;
  // The recipients of unread mail, in the order they first occur.
  std::vector<RecipientCount> recipients;
};

struct NamesSurvey {
  FileState state;
  int64_t entries = 0;
  int64_t live_entries = 0;
  // Live entries whose name has no unread mail; names with unread mail
  // but no live entry (the door would not light their mail).
  std::vector<std::string> stale;
  std::vector<std::string> missing;
};

struct DirectorySurvey {
  CivilDate today;
  // A door session (or another job that reads beside the callers) holds
  // ZOBEK.LCK: not read from the files, the job fills it in.
  bool door_in_use = false;
  bool config_read = false;
  DayLimit message_expiry_days;  // line 4 of ZOBEK.CNF
  bool categories_read = false;
  bool flags_file_exists = false;
  DeletionFlags flags;  // as the next run would load them
  std::array<CategorySurvey, kCategoryCount> categories;
  MessageSurvey messages;
  NamesSurvey names;
  CallerSurvey callers;
  // Why the next run would stop before its passes, with its error: "" when
  // it would not.
  std::string next_run_stops;
  // Every finding the sysop should look at, one line each: files that
  // cannot be read or written, torn records, suspect day limits, a damaged
  // DELTRK.DAT.
  std::vector<std::string> problems;
};

// A stored date as the report shows it: "2026-11-01" for eight digits,
// anything else (a damaged record) as it stands, made printable.
std::string report_date(const std::string& stored);

// dir should carry the process's lock (with_lock) so that each data file
// is read under its byte.
DirectorySurvey survey_directory(const DoorDir& dir, const CivilDate& today);

}  // namespace zobek
