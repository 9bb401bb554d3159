// SPDX-License-Identifier: GPL-2.0-or-later
// Digests of the door's stored records, by which the utility's jobs know a
// record again from one run to the next without keeping its bytes.
#pragma once

#include <cstdint>

namespace zobek {

// A digest of a stored record that leaves out the bytes the door changes
// by itself: the deleted mark (and for a message its stored record number).
uint64_t ad_digest(const uint8_t* record);
uint64_t message_digest(const uint8_t* record);

// In one pass: ad_digest of the record, and of the same with its date
// blanked (what a renewal, which moves the date alone, keeps).
void ad_digests(const uint8_t* record, uint64_t* whole, uint64_t* undated);

}  // namespace zobek
