// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/ad_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "door/ads/ad_filter.h"
#include "shared/cp437_letters.h"
#include "shared/deletion_flags_file.h"
#include "shared/record_file.h"
#include "shared/record_store.h"
#include "shared/text.h"

namespace zobek {

namespace {

// Whether the category has an ad file; false, with the reason in *failure,
// when it is none of 1..20.
bool has_ad_file(const DoorDir& dir, int category, FileStep step, FileFailure* failure) {
  if (category >= 1 && category <= kCategoryCount) return true;
  return fail(failure, dir.root(), step,
              IoError(0, "no ad file for category " + std::to_string(category)));
}

// Stores the padded ad; false on any failure of the file.
bool store_ad(const DoorDir& dir, const AdRecord& ad, FileFailure* failure) {
  const AdBytes bytes = encode_ad(ad, /*pad=*/true);
  // An edit never brings back an ad that a janitor deleted meanwhile.
  return store_record(dir, ad_file_name(ad.category), kAdRecordSize, ad.record_no, bytes.data(),
                      static_cast<int>(kAdDeletedOffset), failure);
}

// Records read per call: about 240 KB, so a scan of a large category costs
// one system call for many ads, and the run stays in the processor's cache
// while the filter walks it.
constexpr int64_t kSearchRun = 512;

// Reads the page; false on any failure of the file.
bool read_page(const DoorDir& dir, AdPage& page, const std::string& name_filter,
               const std::string& since_date, const std::string& keyword, int category,
               int32_t start, int& count, FileFailure* failure) {
  RecordFile file;
  if (!file.open(dir, ad_file_name(category), kAdRecordSize, RecordFile::Mode::kRead)) {
    return fail(failure, file.failure());
  }
  const int64_t records = file.count();
  int64_t n = start == -1 ? 0 : start;
  // The start may be the end of the file (nothing more to read), not beyond.
  if (records < 0 || n < 0 || n > records) {
    if (records >= 0) {
      fail(failure, file.path(), FileStep::kRead,
           IoError(0, "no record " + std::to_string(n) + ": the file holds " +
                          std::to_string(records)));
    } else {
      fail(failure, file.failure());
    }
    file.close();
    return false;
  }
  const AdFilter filter(name_filter, since_date, keyword);
  std::vector<uint8_t> run;
  while (n < records && count < kAdPageSize) {
    const int64_t wanted = std::min(kSearchRun, records - n);
    run.resize(static_cast<size_t>(wanted) * kAdRecordSize);
    // The records counted are there: fewer is a failure of the file.
    const int64_t got = file.read_run(n, wanted, run.data());
    if (got != wanted) {
      if (got >= 0) {
        fail(failure, file.path(), FileStep::kRead,
             IoError(0, "the file ended at record " + std::to_string(n + got)));
      } else {
        fail(failure, file.failure());
      }
      file.close();
      return false;
    }
    const uint8_t* rest = run.data();
    for (int64_t left = wanted; left > 0 && count < kAdPageSize;) {
      const int64_t skipped =
          static_cast<int64_t>(filter.first_passing(rest, static_cast<size_t>(left)));
      n += skipped;
      left -= skipped;
      rest += static_cast<size_t>(skipped) * kAdRecordSize;
      if (left == 0) break;
      AdRecord& ad = page[static_cast<size_t>(count++)];
      ad = decode_ad(rest);
      ad.record_no = static_cast<int32_t>(n);
      ad.category = static_cast<int16_t>(category);
      ++n;
      --left;
      rest += kAdRecordSize;
    }
  }
  return file.close() || fail(failure, file.failure());
}

}  // namespace

DoorError write_ad(const DoorDir& dir, const AdRecord& ad, FileFailure* failure) {
  if (!has_ad_file(dir, ad.category, FileStep::kWrite, failure) || !store_ad(dir, ad, failure)) {
    return DoorError::kAdFile;
  }
  return DoorError::kNone;
}

DoorError search_ads(const DoorDir& dir, AdPage& page, const std::string& name_filter,
                     const std::string& since_date, const std::string& keyword, int category,
                     int32_t& position, int& count, FileFailure* failure) {
  count = 0;
  if (!has_ad_file(dir, category, FileStep::kRead, failure)) {
    position = -1;
    return DoorError::kAdFile;
  }
  if (!dir.file_exists(ad_file_name(category))) {
    position = -1;
    return DoorError::kNone;
  }
  if (!read_page(dir, page, name_filter, since_date, keyword, category, position, count, failure)) {
    count = 0;
    position = -1;
    return DoorError::kAdFile;
  }
  if (count > 0) position = page[static_cast<size_t>(count - 1)].record_no;
  return DoorError::kNone;
}

bool keyword_match(const AdRecord& ad, const std::string& keyword) {
  const std::string word = folded_letter_case(keyword);
  if (folded_letter_case(ad.title).find(word) != std::string::npos) return true;
  for (const std::string& line : ad.description) {
    if (folded_letter_case(line).find(word) != std::string::npos) return true;
  }
  return false;
}

DoorError load_deletion_flags(const DoorDir& dir, DeletionFlags& flags, FileFailure* failure,
                              FileFailure* repaired) {
  return load_deletion_flags_file(dir, flags, failure, repaired) ? DoorError::kNone
                                                                 : DoorError::kDeletionFlags;
}

DoorError save_deletion_flags(const DoorDir& dir, const DeletionFlags& loaded,
                              const DeletionFlags& flags, FileFailure* failure,
                              FileFailure* repaired) {
  return merge_deletion_flags_file(dir, loaded, flags, failure, repaired)
             ? DoorError::kNone
             : DoorError::kDeletionFlags;
}

}  // namespace zobek
