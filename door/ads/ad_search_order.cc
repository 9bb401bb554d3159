// SPDX-License-Identifier: GPL-2.0-or-later
#include "door/ads/ad_search_order.h"

#include <algorithm>
#include <string>
#include <vector>

#include "door/ads/ad_filter.h"
#include "shared/record_file.h"

namespace zobek {

namespace {

// Records read per call, as the forward search reads them.
constexpr int64_t kSearchRun = 512;

bool fail_read(FileFailure* failure, RecordFile& file, const std::string& what) {
  fail(failure, file.path(), FileStep::kRead, IoError(0, what));
  file.close();
  return false;
}

// The page read from record `start` (-1: the last) towards the file's
// start; false on any failure of the file.
bool read_page_newest(const DoorDir& dir, AdPage& page, const AdFilter& filter, int category,
                      int32_t start, int& count, FileFailure* failure) {
  RecordFile file;
  if (!file.open(dir, ad_file_name(category), kAdRecordSize, RecordFile::Mode::kRead)) {
    return fail(failure, file.failure());
  }
  const int64_t records = file.count();
  if (records < 0) {
    fail(failure, file.failure());
    file.close();
    return false;
  }
  int64_t n = start == -1 ? records - 1 : start;  // the next record to look at
  if (n >= records || n < -1) {
    return fail_read(
        failure, file,
        "no record " + std::to_string(n) + ": the file holds " + std::to_string(records));
  }
  std::vector<uint8_t> run;
  std::vector<size_t> passing;
  while (n >= 0 && count < kAdPageSize) {
    const int64_t first = std::max<int64_t>(0, n - kSearchRun + 1);
    const int64_t wanted = n - first + 1;
    run.resize(static_cast<size_t>(wanted) * kAdRecordSize);
    const int64_t got = file.read_run(first, wanted, run.data());
    if (got != wanted) {
      if (got < 0) {
        fail(failure, file.failure());
        file.close();
        return false;
      }
      return fail_read(failure, file, "the file ended at record " + std::to_string(first + got));
    }
    // The run's passing records, found front to back by the filter's block
    // scan, are taken back to front.
    passing.clear();
    for (size_t i = 0; i < static_cast<size_t>(wanted);) {
      i += filter.first_passing(run.data() + i * kAdRecordSize, static_cast<size_t>(wanted) - i);
      if (i < static_cast<size_t>(wanted)) passing.push_back(i++);
    }
    for (auto at = passing.rbegin(); at != passing.rend() && count < kAdPageSize; ++at) {
      AdRecord& ad = page[static_cast<size_t>(count++)];
      ad = decode_ad(run.data() + *at * kAdRecordSize);
      ad.record_no = static_cast<int32_t>(first + static_cast<int64_t>(*at));
      ad.category = static_cast<int16_t>(category);
    }
    n = first - 1;
  }
  return file.close() || fail(failure, file.failure());
}

}  // namespace

DoorError search_ads_in_order(const DoorDir& dir, ListOrder order, AdPage& page,
                              const std::string& name_filter, const std::string& since_date,
                              const std::string& keyword, int category, int32_t& position,
                              int& count, FileFailure* failure) {
  if (order == ListOrder::kFileOrder) {
    return search_ads(dir, page, name_filter, since_date, keyword, category, position, count,
                      failure);
  }
  count = 0;
  // No file for the category, or none there: the forward search says so.
  if (category < 1 || category > kCategoryCount || !dir.file_exists(ad_file_name(category))) {
    return search_ads(dir, page, name_filter, since_date, keyword, category, position, count,
                      failure);
  }
  const AdFilter filter(name_filter, since_date, keyword);
  if (!read_page_newest(dir, page, filter, category, position, count, failure)) {
    count = 0;
    position = -1;
    return DoorError::kAdFile;
  }
  if (count > 0) position = page[static_cast<size_t>(count - 1)].record_no;
  return DoorError::kNone;
}

}  // namespace zobek
