// The ad files AD01.dat .. AD20.dat and the deletion flags DELTRK.DAT, as the
// door uses them: storing one ad, reading a page of ads that pass the
// filters, the keyword test, and loading and saving the flags. No file stays
// open between operations. Failures set error 3 (with the category) or 12.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shared/door_dir.h"
#include "shared/records.h"

namespace zobek {

constexpr int kAdPageSize = 16;
// Slots 1..16 are entries [0..15].
using AdPage = std::array<AdRecord, kAdPageSize>;

// Appends (record_no < 0) or rewrites record record_no of the ad's category
// file, text fields padded. On failure error_number := 3, error_category :=
// the ad's category; otherwise both are left alone.
void write_ad(const DoorDir& dir, AdRecord ad, uint8_t& error_number, int16_t& error_category);

// Fills page with up to 16 live ads of the category that pass the filters
// (each empty when not wanted), from record position (-1: the start). On
// return position is the record number of the last ad in the page.
void search_ads(const DoorDir& dir, AdPage& page, const std::string& name_filter,
                const std::string& since_date, const std::string& keyword, int category,
                int32_t& position, int& count, uint8_t& error_number, int16_t& error_category);

bool keyword_match(const AdRecord& ad, const std::string& keyword);

// error_number := 12 on failure (the utility maps it to its own code).
void load_deletion_flags(const DoorDir& dir, DeletionFlags& flags, uint8_t& error_number);
void save_deletion_flags(const DoorDir& dir, const DeletionFlags& flags, uint8_t& error_number);

}  // namespace zobek
