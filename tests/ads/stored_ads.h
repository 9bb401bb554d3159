// SPDX-License-Identifier: GPL-2.0-or-later
// Ads laid into a door directory's ad files before a session, and read
// back afterwards, for the tests that list, view, edit and delete them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/records.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {

inline AdRecord test_ad(const std::string& seller, const std::string& title,
                        const std::string& price = "10", const std::string& date = "20261201") {
  AdRecord ad;
  ad.seller = seller;
  ad.title = title;
  ad.price = price;
  ad.date = date;
  ad.phone = "555-0100";
  ad.extra = "X1";
  return ad;
}

// The file of the category holds exactly these ads, in their stored form.
inline void write_ads(const TempDir& door, int category, const std::vector<AdRecord>& ads) {
  std::string bytes;
  for (const AdRecord& ad : ads) bytes += stored(ad);
  door.write(ad_file_name(category), bytes);
}

// Record n (0-based) of the file's bytes.
inline std::string record_bytes(const std::string& file, size_t n) {
  return file.substr(n * kAdRecordSize, kAdRecordSize);
}

inline std::vector<AdRecord> read_ads(const TempDir& door, int category) {
  return ads_in(door.read(ad_file_name(category)));
}

// Two places wide, as the list numbers its entries: " 7", "12".
inline std::string two_places(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

}  // namespace zobek::test
