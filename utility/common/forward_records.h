// SPDX-License-Identifier: GPL-2.0-or-later
// An ad file read forward a run of records at a time, for the jobs that
// walk it in record order: the alignment placing the ads it knows, the web
// export naming their pages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shared/file_failure.h"
#include "shared/record_file.h"
#include "shared/records.h"

namespace zobek {

class ForwardRecords {
 public:
  // `records`: how far the file is read (what it held when the walk
  // began); `run`: the records one read takes.
  ForwardRecords(RecordFile& file, int64_t records, int64_t run)
      : file_(file), records_(records), run_(run), buf_(static_cast<size_t>(run) * kAdRecordSize) {}

  // Record n's bytes, n never below the one asked before; nullptr with
  // *failure saying why when the file failed, or held less than it did.
  const uint8_t* at(int64_t n, FileFailure* failure) {
    if (n < first_ || n >= first_ + got_) {
      first_ = n;
      got_ = file_.read_run(n, std::min(run_, records_ - n), buf_.data());
      if (got_ <= 0) {
        if (got_ == 0) {
          fail(failure, file_.path(), FileStep::kRead, IoError(0, "the file shrank while read"));
        } else {
          fail(failure, file_.failure());
        }
        got_ = 0;
        return nullptr;
      }
    }
    return buf_.data() + static_cast<size_t>(n - first_) * kAdRecordSize;
  }

 private:
  RecordFile& file_;
  const int64_t records_;
  const int64_t run_;
  std::vector<uint8_t> buf_;
  int64_t first_ = 0, got_ = 0;
};

}  // namespace zobek
