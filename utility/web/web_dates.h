// SPDX-License-Identifier: GPL-2.0-or-later
// Dates as the site shows them: a stored ad date (YYYYMMDD) as the card
// shows it (MM/DD/YYYY) and as a machine reads it (YYYY-MM-DD), and the time
// of the export as a page and the feed state it.
#pragma once

#include <string>
#include <string_view>

#include "platform/wall_time.h"
#include "shared/date_format.h"

namespace zobek {

// "2026-12-01" for "20261201"; "" when the stored text is no real date
// (a damaged record), which is then shown as it stands.
std::string iso_date(std::string_view stored);

// "12/01/2026" for "20261201" (in the board's format: "01/12/2026",
// "2026-12-01"); the stored text itself when it is no date.
std::string shown_date(std::string_view stored, DateFormat format = DateFormat::kMdy);

// "2026-12-21T10:00:00+01:00" (RFC 3339), "Z" for universal time.
std::string rfc3339(const WallTime& t);

// RFC 3339 midnight of a stored date in the zone of `zone`; "" when the
// stored text is no date.
std::string rfc3339_of_date(std::string_view stored, const WallTime& zone);

// RFC 3339 midnight of the day of t, in t's zone.
std::string rfc3339_midnight(const WallTime& t);

// "12/21/2026 10:00" for the pages, the date in the board's format.
std::string shown_time(const WallTime& t, DateFormat format = DateFormat::kMdy);

}  // namespace zobek
