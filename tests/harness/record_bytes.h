// The bytes records stand in on disk, as strings to compare files with.
#pragma once

#include <cstdint>
#include <string>

#include "shared/records.h"

namespace zobek::test {

inline std::string stored(const AdRecord& ad) {
  const AdBytes bytes = encode_ad(ad);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string stored(const MessageRecord& m) {
  const MessageBytes bytes = encode_message(m);
  return std::string(bytes.begin(), bytes.end());
}

// An entry of MESSNAME.DAT.
inline std::string name_entry(const std::string& name, uint8_t deleted = 0) {
  const NameBytes bytes = encode_name(MessageNameRecord{name, deleted});
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zobek::test
