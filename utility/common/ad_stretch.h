// SPDX-License-Identifier: GPL-2.0-or-later
// The known ads that no record has the content of (edited since, or gone),
// matched to the records between the two anchors around them: each to a
// record of its seller and day, in order, the matching of the most
// likeness. Beyond a number of pairs of ads and records the matching takes
// for each ad the first record of its seller and day that is like it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "utility/common/ad_alignment.h"
#include "utility/common/ad_window.h"

namespace zobek {

// A known ad waiting for its place, with its seller and day as the window
// keeps them.
struct WaitingAd {
  KnownAd ad;
  uint64_t seller = 0;  // text_key of the seller
  uint64_t date = 0;    // packed_date of the date
  bool dated = false;   // the date is one a record can hold
  uint64_t day() const { return day_key(seller, date); }
};
WaitingAd waiting_ad(KnownAd ad);

// How much alike, above 0 for a record that may be the ad: of the fields
// that are filled in either, those alike less those not (an edit changes a
// few, another ad most); 1 for an ad not seen yet. -1: not this ad (of
// another seller or day, or above the ad's old number).
int likeness(const WaitingAd& w, int64_t n, const WindowRecord& r);

// The window holds a record in [from, to) that may be the ad: of its seller
// and day, and not above its old number.
bool may_match(const WaitingAd& w, const AdWindow& window, int64_t from, int64_t to);

// ads (in order) to the window's records [from, to): the record of each,
// or -1. At most most_pairs pairs are weighed together.
std::vector<int64_t> match_stretch(const std::deque<WaitingAd>& ads, const AdWindow& window,
                                   int64_t from, int64_t to, size_t most_pairs);

}  // namespace zobek
