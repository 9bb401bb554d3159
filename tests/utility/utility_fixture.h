// SPDX-License-Identifier: GPL-2.0-or-later
// Fixtures for the utility's tests: records built at their byte offsets, the
// sysop's input files, and a pass context on a temp dir with a fake platform
// whose clock moves only when the utility pauses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/records.h"
#include "shared/text.h"
#include "tests/harness/fake_platform.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"
#include "utility/compact/pass_context.h"
#include "utility/compact/utility_console.h"

namespace zobek::test {

// One stored ad; the title tells ads apart.
inline std::string ad_bytes(const std::string& date, bool deleted = false,
                            const std::string& title = "BIKE") {
  AdRecord ad;
  ad.seller = "JOHN DOE";
  ad.date = date;
  ad.title = title;
  ad.price = "10";
  ad.deleted = deleted ? 1 : 0;
  return stored(ad);
}

// One stored message, its recipient padded to 40 as the door stores it.
inline std::string message_bytes(const std::string& recipient, const std::string& date,
                                 bool deleted = false, const std::string& sender = "ANN") {
  MessageRecord m;
  m.recipient = recipient;
  m.sender = sender;
  m.date = date;
  m.title = "BIKE";
  m.deleted = deleted ? 1 : 0;
  m.record_no = 7;
  return stored(m);
}

inline std::string flags_bytes(const DeletionFlags& flags) {
  return std::string(flags.bytes.begin(), flags.bytes.end());
}

// Eight-digit date of a day of the fixture's year 2026.
inline std::string date_2026(int month, int day) {
  return "2026" + two_digits(month) + two_digits(day);
}

class PassTest : public ::testing::Test {
 protected:
  PassTest() {
    platform.clock.start = WallTime{{2026, 12, 21}, 10, 0, 0};
    flags.bytes.fill(0);
  }

  // Records read back from a file of record_size-byte records.
  std::vector<std::string> records_of(const std::string& name, size_t record_size) const {
    const std::string bytes = dir.read(name);
    std::vector<std::string> records;
    for (size_t at = 0; at + record_size <= bytes.size(); at += record_size) {
      records.push_back(bytes.substr(at, record_size));
    }
    return records;
  }

  TempDir dir;
  DoorDir door{dir.dir()};
  FakePlatform platform;
  UtilityConsole console{platform};
  PassContext context{door, console, int64_t{1} << 40, CivilDate{2026, 12, 21}, {}};
  DeletionFlags flags;
};

}  // namespace zobek::test
