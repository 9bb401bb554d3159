// SPDX-License-Identifier: GPL-2.0-or-later
// The entries of a names rebuild on their way to NAMEPURG.TMP, which is made
// with the first of them, so a MESS.DAT without records leaves none and the
// names file goes. They are written about 260 KB at a time, and the disk is
// started on every megabyte or so while the rebuild goes on, so that the
// sync at the end finds little left to do.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/door_dir.h"
#include "shared/record_file.h"
#include "shared/records.h"

namespace zobek {

inline constexpr const char* kNamesTempFile = "NAMEPURG.TMP";

// The entry of a message's recipient, exactly as the door stored it.
NameBytes entry_of_message(const uint8_t* message);

class NewNames {
 public:
  explicit NewNames(const DoorDir& dir);

  // Buffers the entry, writing the buffer out when it is full; false when
  // a write failed (temp().failure() says why).
  bool add(const NameBytes& entry);
  // The buffered entries to the end of the temp file.
  bool write_out();

  RecordFile& temp() { return temp_; }
  int64_t written() const { return written_; }

 private:
  const DoorDir& dir_;
  RecordFile temp_;
  std::vector<uint8_t> buffer_;
  int64_t written_ = 0;
  int64_t sync_started_ = 0;
};

}  // namespace zobek
