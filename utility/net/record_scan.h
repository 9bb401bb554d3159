// SPDX-License-Identifier: GPL-2.0-or-later
// A walk over every record of one of the door's fixed-record files in
// runs of records, for the exchange's scans of the ad files and MESS.DAT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/door_dir.h"
#include "shared/file_failure.h"
#include "shared/record_file.h"

namespace zobek {

// Calls each(n, record) for every whole record of the file; a missing file
// has none. False when the file is there but cannot be read, with
// *failure (when given) saying which step failed, and why.
template <typename Each>
bool each_record(const DoorDir& dir, const std::string& name, size_t size, Each each,
                 FileFailure* failure = nullptr) {
  constexpr int64_t kRun = 256;
  if (!dir.exists(name)) return true;
  RecordFile file;
  if (!file.open(dir, name, size, RecordFile::Mode::kRead)) return fail(failure, file.failure());
  std::vector<uint8_t> buf(static_cast<size_t>(kRun) * size);
  for (int64_t n = 0;;) {
    const int64_t got = file.read_run(n, kRun, buf.data());
    if (got < 0) return fail(failure, file.failure());
    if (got == 0) break;
    for (int64_t i = 0; i < got; ++i) each(n + i, buf.data() + static_cast<size_t>(i) * size);
    n += got;
  }
  return file.close() || fail(failure, file.failure());
}

}  // namespace zobek
