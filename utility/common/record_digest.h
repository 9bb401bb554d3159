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

}  // namespace zobek
