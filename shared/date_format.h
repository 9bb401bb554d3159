// SPDX-License-Identifier: GPL-2.0-or-later
// How dates read for the board's callers and readers: month first (the
// default), day first, or year first as ISO 8601. The kit configuration's
// date_format sets it; the door's screens and date field, the web pages and
// the network messages' text all show a stored date (YYYYMMDD) through it.
// The stored form itself never changes.
#pragma once

#include <string>
#include <string_view>

namespace zobek {

enum class DateFormat { kMdy, kDmy, kYmd };

// "mdy", "dmy" or "ymd" in any letter case; false for anything else.
bool parse_date_format(std::string_view word, DateFormat* format);
const char* date_format_word(DateFormat format);

// "12/01/2026", "01/12/2026" or "2026-12-01" for "20261201"; a stored text
// that is not eight digits as it stands.
std::string format_date(std::string_view stored, DateFormat format);

// The date field: where each part stands from the field's first column,
// its width, and the mask and label that show the order.
struct DateField {
  enum Part { kMonth, kDay, kYear };
  Part order[3];      // the parts as the caller types them
  int offset[3];      // the column of each part of `order`, from the field's start
  int width[3];       // its width: 2, or 4 for the year
  const char* mask;   // "../../....", "....-..-.."
  const char* label;  // "MM/DD/YYYY", "DD/MM/YYYY", "YYYY-MM-DD"
};
const DateField& date_field(DateFormat format);

}  // namespace zobek
