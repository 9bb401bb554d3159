// SPDX-License-Identifier: GPL-2.0-or-later
// The ad files AD01.dat .. AD20.dat and the deletion flags DELTRK.DAT, as the
// door uses them: storing one ad, reading a page of ads that pass the
// filters, the keyword test, and loading and saving the flags. No file stays
// open between operations. Failures are error 3 (with the category) or 12;
// each operation also fills an optional FileFailure with the file, the step
// and the system's reason, for the sysop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/session/door_error.h"
#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/records.h"

namespace zobek {

constexpr int kAdPageSize = 16;
// Slots 1..16 are entries [0..15].
using AdPage = std::array<AdRecord, kAdPageSize>;

// Appends (record_no < 0) or rewrites record record_no of the ad's category
// file, text fields padded. kAdFile on failure (the error's category is the
// ad's), kNone otherwise.
DoorError write_ad(const DoorDir& dir, const AdRecord& ad, FileFailure* failure = nullptr);

// Fills page with up to 16 live ads of the category that pass the filters
// (each empty when not wanted), from record position (-1: the start). On
// return position is the record number of the last ad in the page. A
// category without a usable file has no ads. kAdFile (for that category)
// when the file fails; count is then 0 and position -1.
DoorError search_ads(const DoorDir& dir, AdPage& page, const std::string& name_filter,
                     const std::string& since_date, const std::string& keyword, int category,
                     int32_t& position, int& count, FileFailure* failure = nullptr);

// The keyword is in the title or a description line, letter case ignored
// (cp437_letters.h).
bool keyword_match(const AdRecord& ad, const std::string& keyword);

// kDeletionFlags on failure. A damaged DELTRK.DAT is no failure: it is
// replaced with every flag raised, and *repaired says what was wrong.
DoorError load_deletion_flags(const DoorDir& dir, DeletionFlags& flags,
                              FileFailure* failure = nullptr, FileFailure* repaired = nullptr);
// Raises on disk the flags that are 1 in `flags` but were 0 in `loaded`
// (what load_deletion_flags gave at start-up): the flags this session
// raised. A session never clears a flag, and what other nodes raised
// meanwhile stays; a DELTRK.DAT gone missing gets `flags` as they stand.
// A session that raised no flag leaves the file alone. kDeletionFlags on
// failure.
DoorError save_deletion_flags(const DoorDir& dir, const DeletionFlags& loaded,
                              const DeletionFlags& flags, FileFailure* failure = nullptr,
                              FileFailure* repaired = nullptr);

}  // namespace zobek
