// SPDX-License-Identifier: GPL-2.0-or-later
// The two rules of the maintenance run, written once for every job: which
// record of an ad file or MESS.DAT is live, and which file the next
// compaction works through. The compaction applies them, the report
// foretells with them what the compaction will do, the web export and the
// network exchange show and send only the records they call live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/civil_date.h"
#include "shared/records.h"
#include "shared/day_limit.h"

namespace zobek {

// Where a record keeps the two fields the rules read: its stored date
// (YYYYMMDD, a text field of width 8) and its deleted byte (0 = live).
struct RecordLayout {
  size_t date_offset;
  size_t deleted_offset;
};
inline constexpr RecordLayout kAdLayout{kAdDateOffset, kAdDeletedOffset};
inline constexpr RecordLayout kMessageLayout{kMsgDateOffset, kMsgDeletedOffset};

enum class RecordFate {
  kLive,     // kept by the compaction, shown and sent
  kDeleted,  // marked deleted (an ad) or read (a message)
  kExpired,  // not marked, but past its limit
};

// The live rule of one file: its layout, its limit and the day of the run.
// A record marked deleted is gone; one that is not is expired when the
// limit removes by age (neither 0 nor suspect, day_limit.h) and the
// record's age (age_in_days: today is 1 day old, a date after today 0) is
// greater than the limit; any other is live. Runs of records share their
// date, so the last date's age is kept.
class RecordRule {
 public:
  RecordRule(const RecordLayout& layout, const DayLimit& limit, const CivilDate& today)
      : layout_(layout), limit_(limit), today_(today) {}

  RecordFate fate(const uint8_t* record) {
    if (record[layout_.deleted_offset] != 0) return RecordFate::kDeleted;
    return past_limit(record) ? RecordFate::kExpired : RecordFate::kLive;
  }
  bool live(const uint8_t* record) { return fate(record) == RecordFate::kLive; }
  // Whether the record's date is past the limit, marked deleted or not
  // (the first record of a file, by which the compaction judges it).
  bool past_limit(const uint8_t* record);

 private:
  static constexpr size_t kDateWidth = 8;
  RecordLayout layout_;
  DayLimit limit_;
  CivilDate today_;
  // The date field (length byte and digits) whose age was found last.
  uint8_t last_date_[kDateWidth + 1] = {};
  bool have_last_date_ = false;
  int64_t last_age_ = 0;
};

// Whether an ad file is compacted at all: a category whose limit is a
// plain 0 is the sysop's way of keeping it as it is. A suspect limit still
// lets the deleted ads go.
inline bool category_compacted(const DayLimit& limit) { return limit.days != 0 || limit.suspect; }

// What the next compaction does with a file that it may work on, from the
// file as it stands: its whole records, the bytes of a torn record after
// them, its deletion flag and whether its first record (the oldest: new
// ones go to the end) is past its limit.
enum class FileDue {
  kDue,        // copied without its deleted and expired records
  kNoRecords,  // empty: left as it is
  kNotDue,     // no deletion flag and the first record within its limit
};
FileDue file_due(int64_t records, int64_t torn_bytes, bool flagged, bool first_past_limit);

}  // namespace zobek
