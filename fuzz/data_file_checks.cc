// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/data_file_checks.h"

#include <set>

#include "fuzz/fuzz_check.h"
#include "shared/caller_file.h"
#include "shared/records.h"
#include "shared/text_field.h"

namespace zobek::fuzz {
namespace {

// The length test comes first so that substr cannot start before the name, and it also means that
// a bare ".TMP" is not a temp file.
bool is_temp(std::string_view name) {
  return name.size() > 4 && upper(name.substr(name.size() - 4)) == ".TMP";
}

// The files of the folder itself (not of folders in it), by name.
std::map<std::string, std::string> in_folder(const Files& files, const std::string& folder) {
  std::map<std::string, std::string> out;
  const std::string prefix = folder + "/";
  for (const auto& [path, bytes] : files) {
    // rfind from position 0 can only match at the start, so this is a prefix test; the slash in
    // the prefix keeps a folder such as "door2" out of "door".
    if (path.rfind(prefix, 0) != 0) continue;
    const std::string name = path.substr(prefix.size());
    if (name.find('/') == std::string::npos) out[name] = bytes;
  }
  return out;
}

// Cuts bytes into whole records and drops a torn tail: 25 bytes in records of 10 give records at 0
// and 10. The views point into bytes, which must outlive them, and size must not be 0 or the loop
// would not end.
std::vector<std::string_view> records_of(std::string_view bytes, size_t size) {
  std::vector<std::string_view> out;
  for (size_t at = 0; at + size <= bytes.size(); at += size) out.push_back(bytes.substr(at, size));
  return out;
}

const uint8_t* u8(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Each name of the union of both folders, with its bytes before and after
// (nullptr where there is none).
struct Entry {
  std::string name;
  size_t record_size;
  const std::string* before;
  const std::string* after;
};

// The entries hold pointers into the two maps, so both maps must outlive the result. The set gives
// each name once, in byte order, also where only one side has the file.
std::vector<Entry> data_files(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : before) names.insert(name);
  for (const auto& [name, bytes] : after) names.insert(name);
  std::vector<Entry> out;
  for (const std::string& name : names) {
    const size_t size = record_size_of(name);
    // Size 0 means that the name is no data file, so screens, configuration and the like are left
    // out of the comparison.
    if (size == 0) continue;
    const auto b = before.find(name), a = after.find(name);
    out.push_back({name, size, b == before.end() ? nullptr : &b->second,
                   a == after.end() ? nullptr : &a->second});
  }
  return out;
}

// A temp file is left only by a run that failed, or as it was found.
void check_temp_file(const Entry& e, bool failed) {
  FUZZ_CHECK(failed || e.after == nullptr || (e.before != nullptr && *e.after == *e.before),
             e.name + " left behind");
}

// The flags whole: 22 bytes of 0 and 1. Anything else is damaged, and a
// door replaces it with every flag raised.
bool whole_flags(const std::string& bytes) {
  if (bytes.size() != kDeletionFlagsSize) return false;
  for (char c : bytes) {
    if (c != 0 && c != 1) return false;
  }
  return true;
}

// Called only when the bytes changed. A file that was absent arrives here as an empty string,
// which is not whole, so a newly made file must have every flag raised.
void check_flags(const std::string& before, const std::string& after) {
  FUZZ_CHECK(after.size() == kDeletionFlagsSize,
             "DELTRK.DAT rewritten with " + std::to_string(after.size()) + " bytes");
  if (!whole_flags(before)) {
    FUZZ_CHECK(after == std::string(kDeletionFlagsSize, '\x01'),
               "a damaged DELTRK.DAT replaced with " + shown(after));
    return;
  }
  // whole_flags has shown that before has the full length, so the index is valid in both strings.
  // A flag may go from 0 to 1, but one that was 1 must still be 1.
  for (size_t i = 0; i < kDeletionFlagsSize; ++i) {
    FUZZ_CHECK(before[i] == 0 || after[i] == before[i],
               "DELTRK.DAT: flag " + std::to_string(i + 1) + " was " +
                   std::to_string(static_cast<uint8_t>(before[i])) + ", is " +
                   std::to_string(static_cast<uint8_t>(after[i])));
  }
}

}  // namespace

// Walks only the files of after, so a path that was deleted is not in the result.
std::vector<std::string> changed_paths(const Files& before, const Files& after) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : after) {
    const auto was = before.find(path);
    if (was == before.end() || was->second != bytes) paths.push_back(path);
  }
  return paths;
}

size_t record_size_of(std::string_view name) {
  const std::string n = upper(name);
  if (n.size() == 8 && n.compare(0, 2, "AD") == 0 && n.compare(4, 4, ".DAT") == 0 &&
      digits(n.substr(2, 2))) {
    const int category = (n[2] - '0') * 10 + (n[3] - '0');
    return category >= 1 && category <= kCategoryCount ? kAdRecordSize : 0;
  }
  if (n == "MESS.DAT" || n == "MESSPURG.TMP") return kMessageRecordSize;
  if (n == "MESSNAME.DAT" || n == "NAMEPURG.TMP") return kNameRecordSize;
  if (n == "ADPURG.TMP") return kAdRecordSize;
  if (n == "CALLERS.DAT" || n == "CALLPURG.TMP") return kCallerRecordSize;
  if (n == "DELTRK.DAT" || n == "DELTRK.TMP") return kDeletionFlagsSize;
  if (n.size() > 11 && n.compare(0, 7, "DELTRK.") == 0 && n.compare(n.size() - 4, 4, ".TMP") == 0 &&
      digits(n.substr(7, n.size() - 11))) {
    return kDeletionFlagsSize;
  }
  return 0;
}

void check_whole_record_writes(const std::vector<test::MemoryFileSystem::Write>& writes,
                               const std::string& folder) {
  for (const test::MemoryFileSystem::Write& w : writes) {
    if (w.path.rfind(folder + "/", 0) != 0) continue;
    const std::string name = w.path.substr(folder.size() + 1);
    const size_t size = record_size_of(name);
    if (size == 0) continue;
    // Both the start and the length must be multiples of the record size. For the 22 flag bytes, a
    // write of 22 at 0 passes, while one of 1 byte at 5 fails, and so does an empty write.
    FUZZ_CHECK(w.offset % static_cast<int64_t>(size) == 0 && w.size % size == 0 && w.size > 0,
               name + ": a write of " + std::to_string(w.size) + " bytes at " +
                   std::to_string(w.offset) + " (records of " + std::to_string(size) + ")");
  }
}

void check_door_files(const Files& before_files, const Files& after_files,
                      const std::string& folder, bool call_failed) {
  const auto before = in_folder(before_files, folder), after = in_folder(after_files, folder);
  // Taken from the files before the session, in any letter case. An empty MESS.DAT counts as
  // present; only a missing one frees the names index from the rules below.
  const bool had_messages = [&] {
    for (const auto& [name, bytes] : before) {
      if (upper(name) == "MESS.DAT") return true;
    }
    return false;
  }();
  for (const Entry& e : data_files(before, after)) {
    const std::string n = upper(e.name);
    if (is_temp(e.name)) {
      check_temp_file(e, call_failed);
      continue;
    }
    if (e.after == nullptr) {
      // The names index goes with the message file it indexes.
      FUZZ_CHECK(e.before == nullptr || (n == "MESSNAME.DAT" && !had_messages),
                 e.name + " is gone");
      continue;
    }
    // Lets a file that did not exist be compared as one of zero bytes; it is declared before the
    // references because they may bind to it.
    const std::string empty;
    const std::string& b = e.before != nullptr ? *e.before : empty;
    const std::string& a = *e.after;
    if (n == "DELTRK.DAT") {
      // An unchanged file passes even when it is damaged, since a session need not have touched
      // it.
      if (a != b) check_flags(b, a);
      continue;
    }
    // With records of 10 bytes, a file found with 25 may stay at 25 with the same last 5 bytes, or
    // become 30 or 40. At 35 it fails, because the torn bytes would no longer be where they were
    // found. The sizes are compared first, so the offset into b cannot run below zero.
    const size_t torn = a.size() % e.record_size;
    FUZZ_CHECK(torn == 0 || (a.size() == b.size() &&
                             a.compare(a.size() - torn, torn, b, b.size() - torn, torn) == 0),
               e.name + ": " + std::to_string(a.size()) + " bytes, a torn tail of " +
                   std::to_string(torn) + " that was not there (" + std::to_string(b.size()) +
                   " bytes before)");
    // Without MESS.DAT the index lists nobody's mail: the door erases it,
    // and the first message it stores starts it afresh.
    if (n == "MESSNAME.DAT" && !had_messages) continue;
    const auto old_records = records_of(b, e.record_size),
               new_records = records_of(a, e.record_size);
    // The loop below uses the old positions to index the new records, so this count has to hold
    // first.
    FUZZ_CHECK(new_records.size() >= old_records.size(),
               e.name + ": " + std::to_string(old_records.size()) + " records became " +
                   std::to_string(new_records.size()));
    for (size_t i = 0; i < old_records.size(); ++i) {
      const std::string where = e.name + " record " + std::to_string(i);
      // The record size picks the decoder, so one branch serves the ad files of all categories.
      // Only the owner and the deleted mark are compared, which leaves the other fields free to
      // change.
      if (e.record_size == kAdRecordSize) {
        const AdRecord was = decode_ad(u8(old_records[i])), is = decode_ad(u8(new_records[i]));
        FUZZ_CHECK(is.seller == was.seller,
                   where + ": seller " + shown(was.seller) + " became " + shown(is.seller));
        FUZZ_CHECK(was.deleted == 0 || is.deleted != 0, where + ": no longer deleted");
      } else if (e.record_size == kMessageRecordSize) {
        const MessageRecord was = decode_message(u8(old_records[i]));
        const MessageRecord is = decode_message(u8(new_records[i]));
        FUZZ_CHECK(is.recipient == was.recipient, where + ": recipient " + shown(was.recipient) +
                                                      " became " + shown(is.recipient));
        FUZZ_CHECK(was.deleted == 0 || is.deleted != 0, where + ": no longer deleted");
      } else if (e.record_size == kNameRecordSize) {
        FUZZ_CHECK(
            old_records[i][kNameDeletedOffset] == 0 || new_records[i][kNameDeletedOffset] != 0,
            where + ": no longer deleted");
      }
    }
  }
}

void check_utility_files(const Files& before_files, const Files& after_files,
                         const std::string& folder, const CivilDate& today, bool run_failed) {
  const auto before = in_folder(before_files, folder), after = in_folder(after_files, folder);
  const std::string today_text = stored_date(today);
  // The message file the utility read: as DoorDir finds it, the exact
  // spelling first, else the first spelling in byte order.
  std::string messages_after;
  const auto exact = after.find("MESS.DAT");
  if (exact != after.end()) {
    messages_after = exact->second;
  } else {
    for (const auto& [name, bytes] : after) {
      if (upper(name) == "MESS.DAT") {
        messages_after = bytes;
        break;
      }
    }
  }

  bool names_rebuilt = false;
  std::string names_after;
  for (const Entry& e : data_files(before, after)) {
    const std::string n = upper(e.name);
    if (is_temp(e.name)) {
      check_temp_file(e, run_failed);
      continue;
    }
    if (e.after != nullptr && e.before != nullptr && *e.after == *e.before) continue;
    if (e.after == nullptr && e.before == nullptr) continue;
    if (n == "DELTRK.DAT") {
      FUZZ_CHECK(e.after != nullptr && e.after->size() == kDeletionFlagsSize,
                 "DELTRK.DAT left with " + (e.after == nullptr
                                                ? std::string("no file")
                                                : std::to_string(e.after->size()) + " bytes"));
      continue;
    }
    if (n == "MESSNAME.DAT") {
      names_rebuilt = true;
      names_after = e.after != nullptr ? *e.after : "";
      FUZZ_CHECK(names_after.size() % kNameRecordSize == 0,
                 "MESSNAME.DAT left with " + std::to_string(names_after.size()) + " bytes");
      continue;
    }
    // A compacted file: whole records, the old ones that survive in order.
    const std::string empty;
    const std::string& b = e.before != nullptr ? *e.before : empty;
    const std::string& a = e.after != nullptr ? *e.after : empty;
    FUZZ_CHECK(e.before != nullptr, e.name + " made from nothing");
    FUZZ_CHECK(a.size() % e.record_size == 0,
               e.name + " left with " + std::to_string(a.size()) + " bytes");
    const size_t date_offset = e.record_size == kAdRecordSize       ? kAdDateOffset
                               : e.record_size == kCallerRecordSize ? kCallerVisitOffset
                                                                    : kMsgDateOffset;
    const size_t deleted_offset = e.record_size == kAdRecordSize       ? kAdDeletedOffset
                                  : e.record_size == kCallerRecordSize ? kCallerMarkOffset
                                                                       : kMsgDeletedOffset;
    const auto old_records = records_of(b, e.record_size),
               new_records = records_of(a, e.record_size);
    size_t j = 0;
    for (size_t i = 0; i < old_records.size(); ++i) {
      if (j < new_records.size() && new_records[j] == old_records[i]) {
        ++j;
        continue;
      }
      const std::string_view r = old_records[i];
      const bool of_today = r[deleted_offset] == 0 &&
                            raw_text_field(u8(r) + date_offset, 8).substr(0, 8) == today_text;
      FUZZ_CHECK(!of_today, e.name + ": live record " + std::to_string(i) + " of today dropped");
    }
    FUZZ_CHECK(j == new_records.size(),
               e.name + ": record " + std::to_string(j) + " of the new file is no old record");
  }
  if (names_rebuilt && !names_after.empty()) {
    // One entry for each recipient of the message file, in order.
    std::vector<std::string> expected;
    std::set<std::string> seen;
    for (std::string_view m : records_of(messages_after, kMessageRecordSize)) {
      const std::string name = raw_text_field(u8(m) + kMsgRecipientOffset, kNameWidth);
      if (seen.insert(name).second) expected.push_back(name);
    }
    std::vector<std::string> listed;
    for (std::string_view entry : records_of(names_after, kNameRecordSize)) {
      listed.push_back(raw_text_field(u8(entry), kNameWidth));
    }
    FUZZ_CHECK(listed == expected, "MESSNAME.DAT lists " + std::to_string(listed.size()) +
                                       " names for " + std::to_string(expected.size()) +
                                       " recipients");
  }
}

}  // namespace zobek::fuzz
