// SPDX-License-Identifier: GPL-2.0-or-later
// Which record of an ad file each ad a job knows from its last run is now,
// after whatever happened to the file since: ads edited in place, deleted
// (marked, or dropped by a compaction with the expired ones), renewed (the
// door moves the date and nothing else), new ones appended.
//
// The compaction keeps the records' order and only drops some, so an ad's
// new number is never above its old one and the known ads keep their order.
// Within that frame an ad is found first by its content (a record whose
// digest is that of the ad as last sent or last seen is that ad: nothing
// else has its bytes), or else as renewed; the ads edited since are then
// matched, between those anchors, to the records of their seller and day by
// an alignment that keeps the order and prefers the record most like the
// ad as last seen. So an ad is never taken for a neighbour of the same
// seller and day: one of them deleted, edited or compacted away leaves the
// other its own place.
//
// The network exchange keeps its ad ids by it, the web export its pages'.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/records.h"

namespace zobek {

// What tells a record from its neighbours of the same seller and day,
// kept instead of the record itself so that a job may store it small.
struct AdSignature {
  uint64_t digest = 0;   // ad_digest of the whole record
  uint64_t undated = 0;  // the same with the date blanked: a renewal keeps it
  // One per compared field (phone, extra, title, price, the description
  // lines): 0 when the field is empty, else a hash of its text that is
  // never 0.
  std::array<uint32_t, 4 + kAdDescriptionLines> fields{};
};
AdSignature ad_signature(const uint8_t* record);  // kAdRecordSize bytes

// An ad a job knows from its last run.
struct KnownAd {
  std::string tag;        // the job's own key (the network id, the page id)
  int64_t record_no = 0;  // where it was at the last run
  uint64_t digest = 0;    // of the record as last sent or written
  std::string seller;     // with the date: what no edit changes
  std::string date;
  bool seen = false;      // false: the record as last seen is not known
  AdSignature last_seen;  // when seen
};

// The known ads of one category in record order, a batch at a time: the
// function fills `batch` (cleared first) and returns false on a failure;
// an empty batch is the end.
using KnownAdBatches = std::function<bool(std::vector<KnownAd>* batch, FileFailure* failure)>;

// Each known ad in the order given, once its place is sure: its record
// number now (-1 when it has left the file) and that record's bytes
// (nullptr when -1). Returning false stops the alignment (a failure).
using PlaceOfAd = std::function<bool(const KnownAd& ad, int64_t now, const uint8_t* record)>;

// Reads the ad file `name` of `dir` forward (and again where it must) with
// memory bounded whatever the size of the file or of the known ads; the
// results are those of the in-memory alignment it replaces. A missing file
// has no records. False on a failure of the file (with *failure saying
// which step failed, and why), of `known` or of `place`.
bool align_known_ads(const DoorDir& dir, const std::string& name, const KnownAdBatches& known,
                     const PlaceOfAd& place, FileFailure* failure);

// The bounds of that memory. Within them the results are exactly those of
// an alignment of the whole file and every known ad at once; past them:
// - an ad whose record stands `window_records` records or more after the
//   last one placed is not found by its content: the ads waiting before it
//   are then matched to the records the window holds (as if an anchor
//   stood after them) and it is looked for again past those they took; if
//   they took none it waits with them and falls to the matching by seller,
//   day and likeness;
// - more than `stretch_pairs` pairs of waiting ads and records are not
//   weighed together: each ad takes the first record of its seller and day
//   that is like it;
// - more than `waiting_ads` ads waiting for the next anchor are matched to
//   the records read so far, as if an anchor stood after them.
// The defaults hold about 4 MB; tests make them small to cross them.
struct AlignmentLimits {
  size_t window_records = 8192;
  size_t stretch_pairs = size_t{1} << 18;
  size_t waiting_ads = 2048;
};
bool align_known_ads(const DoorDir& dir, const std::string& name, const KnownAdBatches& known,
                     const PlaceOfAd& place, const AlignmentLimits& limits, FileFailure* failure);

}  // namespace zobek
