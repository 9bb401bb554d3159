// SPDX-License-Identifier: GPL-2.0-or-later
#include "shared/caller_file.h"

#include <memory>

#include "shared/door_lock.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/records.h"
#include "shared/text.h"
#include "shared/text_field.h"

namespace zobek {
namespace {

constexpr int64_t kRun = 256;

// Calls each(record number, bytes) for every whole record; a missing file
// has none. each returns false to stop.
bool each_caller(const DoorDir& dir, const std::function<bool(int64_t, const uint8_t*)>& each,
                 FileFailure* failure) {
  FileFailure why;
  if (!dir.file_exists(kCallerFile, &why)) {
    if (why.error.missing()) return true;
    return fail(failure, why);
  }
  RecordFile file;
  if (!file.open(dir, kCallerFile, kCallerRecordSize, RecordFile::Mode::kRead)) {
    return fail(failure, file.failure());
  }
  std::vector<uint8_t> buf(static_cast<size_t>(kRun) * kCallerRecordSize);
  for (int64_t n = 0;;) {
    const int64_t got = file.read_run(n, kRun, buf.data());
    if (got < 0) return fail(failure, file.failure());
    if (got == 0) break;
    for (int64_t i = 0; i < got; ++i) {
      if (!each(n + i, buf.data() + static_cast<size_t>(i) * kCallerRecordSize)) {
        file.close();
        return true;
      }
    }
    n += got;
  }
  return file.close() || fail(failure, file.failure());
}

// The record number of the caller's record, -1 when there is none.
bool find_caller(const DoorDir& dir, std::string_view name, CallerRecord* caller,
                 int64_t* record_no, FileFailure* failure) {
  *record_no = -1;
  caller->name = std::string(name);
  caller->last_visit.clear();
  caller->searches.clear();
  return each_caller(
      dir,
      [&](int64_t n, const uint8_t* r) {
        if (!same_caller(text_field_view(r + kCallerNameOffset, kCallerNameWidth), name)) {
          return true;
        }
        *caller = decode_caller(r);
        *record_no = n;
        return false;
      },
      failure);
}

}  // namespace

CallerBytes encode_caller(const CallerRecord& caller) {
  CallerBytes b{};
  encode_text_field(&b[kCallerNameOffset], kCallerNameWidth, caller.name, true);
  encode_text_field(&b[kCallerVisitOffset], kCallerVisitWidth, caller.last_visit, false);
  for (size_t i = 0; i < kMaxSavedSearches && i < caller.searches.size(); ++i) {
    uint8_t* at = &b[kSavedSearchesOffset + i * kSavedSearchSize];
    const SavedSearch& search = caller.searches[i];
    at[0] = 1;
    at[1] = static_cast<uint8_t>(search.category);
    encode_text_field(at + 2, kSearchSinceWidth, search.since_date, false);
    encode_text_field(at + 11, kSearchKeywordWidth, search.keyword, true);
  }
  return b;
}

CallerRecord decode_caller(const uint8_t* bytes) {
  CallerRecord caller;
  caller.name = decode_text_field(bytes + kCallerNameOffset, kCallerNameWidth);
  caller.last_visit = decode_text_field(bytes + kCallerVisitOffset, kCallerVisitWidth);
  for (size_t i = 0; i < kMaxSavedSearches; ++i) {
    const uint8_t* at = bytes + kSavedSearchesOffset + i * kSavedSearchSize;
    if (at[0] == 0) continue;
    SavedSearch search;
    search.category = at[1] <= kCategoryCount ? at[1] : 0;
    search.since_date = decode_text_field(at + 2, kSearchSinceWidth);
    search.keyword = decode_text_field(at + 11, kSearchKeywordWidth);
    caller.searches.push_back(search);
  }
  return caller;
}

bool read_caller(const DoorDir& dir, std::string_view name, CallerRecord* caller,
                 FileFailure* failure) {
  int64_t record_no = -1;
  return find_caller(dir, name, caller, &record_no, failure);
}

bool update_caller(const DoorDir& dir, std::string_view name,
                   const std::function<bool(CallerRecord&)>& change, FileFailure* failure) {
  // Held from the look to the store, so that no other node changes the
  // record, or adds the caller's first one, in between.
  FileHold hold;
  if (!hold_for_write(dir, kCallerFile, &hold, failure)) return false;
  CallerRecord caller;
  int64_t record_no = -1;
  if (!find_caller(dir, name, &caller, &record_no, failure)) return false;
  if (!change(caller)) return true;
  const CallerBytes bytes = encode_caller(caller);
  return store_record(dir, kCallerFile, kCallerRecordSize, record_no, bytes.data(), -1, failure);
}

bool read_all_callers(const DoorDir& dir, std::vector<CallerRecord>* callers,
                      FileFailure* failure) {
  callers->clear();
  return each_caller(
      dir,
      [&](int64_t, const uint8_t* r) {
        callers->push_back(decode_caller(r));
        return true;
      },
      failure);
}

}  // namespace zobek
