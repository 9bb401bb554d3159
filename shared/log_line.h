// SPDX-License-Identifier: GPL-2.0-or-later
// The form of a line of the sysop's log (ZOBEK.LOG): the local time with its
// offset from UTC, the program and node, the caller in brackets where there
// is one, and the event, e.g.
//   2026-12-22T21:04:05+01:00 zobek/3 [JOHN DOE] ad placed in 03 "FOR SALE": "Oak table"
//   2026-12-22T03:00:12+01:00 zobekutl run ended with status 0 after 4.2 s
// Pure text work, no I/O: file_event_log.h writes the lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/wall_time.h"

namespace zobek {

// A line's longest length in bytes, its line end included: a longer one is
// cut, ending in "...", so one event can never flood the file.
inline constexpr size_t kMaxLogLineBytes = 400;

// ISO 8601 with the offset: "2026-12-22T21:04:05+01:00".
std::string iso_8601(const WallTime& time);

// The whole line, ended by "\n". The caller and the event go through
// sysop_text (control bytes dropped, CP437 as UTF-8), so nothing a caller
// typed or a file held can end the line early or reach the sysop's
// terminal as a control code; an empty caller leaves the brackets out.
std::string log_line(const WallTime& time, std::string_view program, std::string_view caller,
                     std::string_view text);

// The same line appended to `out`, with no text built on the way: for a
// job that logs a line for each of a million ads into one gathering buffer.
void append_log_line(std::string& out, const WallTime& time, std::string_view program,
                     std::string_view caller, std::string_view text);

}  // namespace zobek
