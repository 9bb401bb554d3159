// SPDX-License-Identifier: GPL-2.0-or-later
// Which record of an ad file each known ad is now, after whatever happened
// to the file since the last run: ads edited in place, deleted (marked, or
// dropped by a compaction with the expired ones), new ones appended.
//
// The compaction keeps the records' order and only drops some, so an ad's
// new number is never above its old one and the known ads keep their order.
// Within that frame an ad is found first by its content (a record equal to
// the one last sent or last seen is that ad: nothing else has its bytes);
// the ads edited since are then matched, between those anchors, to the
// records of their seller and day by an alignment that keeps the order and
// prefers the record most like the ad as last seen. So an ad is never
// taken for a neighbour of the same seller and day: one of them deleted,
// edited or compacted away leaves the other its own id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zobek {

// An ad the database knows, as the alignment needs it. The texts are views
// of the caller's rows (which outlive the alignment), so that a category
// of many ads is not held twice.
struct KnownAd {
  int64_t record_no = 0;    // where it was at the last run
  uint64_t digest = 0;      // of the record as last sent or written
  std::string_view seller;  // with the date: what no edit changes
  std::string_view date;
  std::string_view record;  // as last seen; empty when not known
};

// records: the file's records, kAdRecordSize bytes each, in order. known:
// in record order. Gives for each known ad its record number now, or -1
// when it has left the file.
std::vector<int64_t> align_known_ads(const std::vector<KnownAd>& known, const std::string& records);

}  // namespace zobek
