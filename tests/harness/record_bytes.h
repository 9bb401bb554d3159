// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes records stand in on disk, as strings to compare files with, and
// the records a file's bytes hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/caller_file.h"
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

// A saved search of CALLERS.DAT.
inline SavedSearch saved_search(int16_t category, const std::string& keyword,
                                const std::string& since = "") {
  SavedSearch s;
  s.category = category;
  s.keyword = keyword;
  s.since_date = since;
  return s;
}

// A record of CALLERS.DAT.
inline std::string caller_entry(const std::string& name, const std::string& last_visit,
                                const std::vector<SavedSearch>& searches = {}) {
  CallerRecord caller;
  caller.name = name;
  caller.last_visit = last_visit;
  caller.searches = searches;
  const CallerBytes bytes = encode_caller(caller);
  return std::string(bytes.begin(), bytes.end());
}

// The whole records of an ad file's bytes, in their order (a torn tail is
// no record).
inline std::vector<AdRecord> ads_in(const std::string& file) {
  std::vector<AdRecord> out;
  for (size_t at = 0; at + kAdRecordSize <= file.size(); at += kAdRecordSize) {
    out.push_back(decode_ad(reinterpret_cast<const uint8_t*>(file.data() + at)));
  }
  return out;
}

// The same for MESS.DAT.
inline std::vector<MessageRecord> messages_in(const std::string& file) {
  std::vector<MessageRecord> out;
  for (size_t at = 0; at + kMessageRecordSize <= file.size(); at += kMessageRecordSize) {
    out.push_back(decode_message(reinterpret_cast<const uint8_t*>(file.data() + at)));
  }
  return out;
}

}  // namespace zobek::test
