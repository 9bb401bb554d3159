// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/common/record_rules.h"

#include <algorithm>
#include <string_view>

#include "shared/record_age.h"
#include "utility/common/dates.h"

namespace zobek {

bool RecordRule::past_limit(const uint8_t* record) {
  if (!limit_.removes_by_age()) return false;
  const uint8_t* field = record + layout_.date_offset;
  if (!have_last_date_ || std::memcmp(field, last_date_, sizeof last_date_) != 0) {
    have_last_date_ = true;
    std::memcpy(last_date_, field, sizeof last_date_);
    // The stored text as it stands (a damaged length byte clamped to the
    // slot): age_in_days reads its first eight characters.
    const size_t length = std::min<size_t>(field[0], kDateWidth);
    last_age_ = age_in_days(std::string_view(reinterpret_cast<const char*>(field + 1), length),
                            today_);
  }
  return past_day_limit(last_age_, limit_.days);
}

FileDue file_due(int64_t records, int64_t torn_bytes, bool flagged, bool first_past_limit) {
  // A file of nothing but a torn record (a crash during the first append)
  // is cut like any torn tail.
  if (records == 0) return torn_bytes > 0 ? FileDue::kDue : FileDue::kNoRecords;
  return flagged || first_past_limit ? FileDue::kDue : FileDue::kNotDue;
}

}  // namespace zobek
