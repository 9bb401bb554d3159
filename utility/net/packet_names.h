// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the packets and bundles this board writes: eight hex digits
// (which tossers ask for) that no other board of the network picks for a
// packet of its own, even two boards exporting in the same second with
// packets of the same size, since a hub's mailer takes a second file of a
// name it has as a file it already has and drops it.
//
// The name mixes this board's address, the moment to the thousandth of a
// second and a try count into 32 bits; a name that anything in the target
// folder already starts with (a packet, a temp file, a bundle of it) is
// passed over for the next try. A bundle adds the ARCmail extension: the
// day of the week in two letters and a digit (".su0", ".mo0", ...).
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/wall_time.h"
#include "shared/file_failure.h"
#include "utility/net/ftn_address.h"

namespace zobek {

class PacketNamer {
 public:
  PacketNamer(const FtnAddress& self, const WallTime& now);
  // A stem ("6b3a2e8f") that nothing in folder starts with.
  bool next(FileSystem& fs, const std::string& folder, std::string* stem, FileFailure* failure);
  // The name the try count gives, without a look at any folder.
  std::string stem_at(uint32_t tries) const;

 private:
  uint64_t seed_;
  uint32_t tries_ = 0;
};

// ".su0" for a Sunday, ".mo0" for a Monday...
std::string bundle_extension(const WallTime& now);

}  // namespace zobek
