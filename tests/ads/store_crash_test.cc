// SPDX-License-Identifier: GPL-2.0-or-later
// The door's stores through a power cut at every step: the machine stops at
// each file call of a store in turn (and once after the store ended), and
// whatever was written but not synced is lost. Afterwards every file holds
// its old bytes or its new ones, and a store that told the caller it
// succeeded has its record on the disk, its file's name included.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "door/ads/ad_files.h"
#include "door/messages/message_files.h"
#include "platform/file_system.h"
#include "shared/deletion_flags_file.h"
#include "shared/record_store.h"
#include "shared/records.h"
#include "tests/harness/crash_points.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// Each case pairs a setup, which writes the files a store starts from, with the store itself. The
// store first runs undisturbed, giving the files before and after it; then it is repeated with a
// crash at every call, and what is left on the disk is compared with those two states. A case has
// to report success truthfully, because after a reported success only the new state is accepted.
// The helpers here build the records and flags that setups and stores share, and record number -1
// stands for an ad that has no place in the file yet.
AdRecord make_ad(const std::string& title, int32_t record_no = -1) {
  AdRecord ad;
  ad.seller = "JOE SMITH";
  ad.date = "20261221";
  ad.title = title;
  ad.price = "$10";
  ad.category = 3;
  ad.record_no = record_no;
  return ad;
}

MessageRecord make_message(const std::string& recipient, const std::string& title) {
  MessageRecord m;
  m.recipient = recipient;
  m.sender = "ANN";
  m.date = "20261221";
  m.title = title;
  return m;
}

// Two ads stored with one append, as the network exchange stores far ads.
bool append_two_ads(const DoorDir& dir) {
  const std::string both = stored(make_ad("NEW")) + stored(make_ad("NEWER"));
  // Both records go into one call and are judged as one store: a file with only "NEW" added would
  // match neither the old state nor the new one.
  return append_records(dir, "AD03.dat", kAdRecordSize,
                        reinterpret_cast<const uint8_t*>(both.data()), 2, nullptr);
}

// Sets all flags alike, so a file mixed from old and new flags would equal neither state.
DeletionFlags flags_of(uint8_t value) {
  DeletionFlags flags;
  flags.bytes.fill(value);
  return flags;
}

struct CrashCase {
  const char* name;
  // Must give the same files each time, since the states of the undisturbed run are the measure
  // for every crash.
  std::function<void(const TempDir&)> setup;
  // Returns true only if the store reported success. That answer decides whether the old files are
  // still acceptable after the crash.
  std::function<bool(const DoorDir&)> store;
};
// Keeps gtest from dumping the bytes of the function objects when a case fails.
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class StoreCrashTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(StoreCrashTest, EveryFileIsOldOrNewAndWhatWasToldStoredIsThere) {
  const CrashCase& c = GetParam();
  // The flags' temp file is no data file: a stale one is replaced.
  const std::set<std::string> temps = {deletion_flags_merge_file(posix_file_system().process_id()),
                                       kDeletionFlagsTempFile};
  Files before, done;
  {
    TempDir dir;
    c.setup(dir);
    before = files_of(dir, temps);
    // A store that fails without any crash would give no valid end state to compare with.
    ASSERT_TRUE(c.store(dir.dir()));
    done = files_of(dir, temps);
  }
  // A store that changed nothing would pass every crash check without proving anything.
  ASSERT_NE(before, done);
  // Temp files are left out here just as in the two states above, so one left behind by a crash
  // does not count as a difference.
  crash_at_every_call(c.setup, c.store, [&](const TempDir& dir, const CrashPoint& point) {
    expect_old_or_new(files_of(dir, temps), before, done, point.succeeded, point);
  });
}

// The cases cover files that are missing, that grow and that are rewritten in place, because a new
// file's name has to survive the crash as well as its bytes.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreCrashTest,
    ::testing::Values(
        CrashCase{
            "AppendAnAd", [](const TempDir& d) { d.write("AD03.dat", stored(make_ad("ONE"))); },
            [](const DoorDir& dir) { return write_ad(dir, make_ad("NEW")) == DoorError::kNone; }},
        CrashCase{
            "TheFirstAdOfACategory", [](const TempDir&) {},
            [](const DoorDir& dir) { return write_ad(dir, make_ad("NEW")) == DoorError::kNone; }},
        CrashCase{"AppendAdsTogether",
                  [](const TempDir& d) { d.write("AD03.dat", stored(make_ad("ONE"))); },
                  [](const DoorDir& dir) { return append_two_ads(dir); }},
        CrashCase{"TheFirstAdsOfACategoryTogether", [](const TempDir&) {},
                  [](const DoorDir& dir) { return append_two_ads(dir); }},
        CrashCase{"RewriteAnAd",
                  [](const TempDir& d) {
                    d.write("AD03.dat", stored(make_ad("ONE")) + stored(make_ad("TWO")));
                  },
                  [](const DoorDir& dir) {
                    // Record number 1 is the second ad: "TWO" becomes "CHANGED", and "ONE" in
                    // front of it must come through every crash unharmed.
                    return write_ad(dir, make_ad("CHANGED", 1)) == DoorError::kNone;
                  }},
        CrashCase{"StoreAMessage",
                  [](const TempDir& d) {
                    // Both message files exist beforehand, so old bytes are at stake in each of
                    // them.
                    d.write("MESS.DAT", stored(make_message("BOB", "ONE")));
                    d.write("MESSNAME.DAT", name_entry("BOB"));
                  },
                  [](const DoorDir& dir) {
                    return store_message(dir, make_message("ANN", "NEW")) == DoorError::kNone;
                  }},
        CrashCase{"TheFirstMessage", [](const TempDir&) {},
                  [](const DoorDir& dir) {
                    return store_message(dir, make_message("ANN", "NEW")) == DoorError::kNone;
                  }},
        CrashCase{
            "ANameEntry", [](const TempDir& d) { d.write("MESSNAME.DAT", name_entry("BOB")); },
            [](const DoorDir& dir) { return add_message_name(dir, "ANN") == DoorError::kNone; }},
        CrashCase{"ClearANameEntry",
                  [](const TempDir& d) {
                    d.write("MESSNAME.DAT", name_entry("BOB") + name_entry("ANN"));
                  },
                  [](const DoorDir& dir) {
                    // Position 1 is the entry of "ANN", the second in the file; the entry of "BOB"
                    // before it has to stay.
                    return clear_message_name(dir, "ANN", 1) == DoorError::kNone;
                  }},
        CrashCase{"TheDoorsFlags",
                  [](const TempDir& d) {
                    const DeletionFlags none = flags_of(0);
                    d.write("DELTRK.DAT", std::string(none.bytes.begin(), none.bytes.end()));
                  },
                  [](const DoorDir& dir) {
                    // The first set equals what the setup put into the file, and the second is the
                    // one to be stored.
                    return save_deletion_flags(dir, flags_of(0), flags_of(1)) == DoorError::kNone;
                  }},
        CrashCase{"FlagsMadeAtStartUp", [](const TempDir&) {},
                  [](const DoorDir& dir) {
                    DeletionFlags flags;
                    // Loading counts as a store here: with no flags file in the directory, the
                    // load makes one.
                    return load_deletion_flags(dir, flags) == DoorError::kNone;
                  }},
        CrashCase{"DamagedFlagsReplaced", [](const TempDir& d) { d.write("DELTRK.DAT", "12345"); },
                  [](const DoorDir& dir) {
                    DeletionFlags flags;
                    return load_deletion_flags(dir, flags) == DoorError::kNone;
                  }},
        CrashCase{"TheUtilitysFlags",
                  [](const TempDir& d) {
                    const DeletionFlags all = flags_of(1);
                    d.write("DELTRK.DAT", std::string(all.bytes.begin(), all.bytes.end()));
                  },
                  [](const DoorDir& dir) { return save_deletion_flags_file(dir, flags_of(0)); }}),
    [](const ::testing::TestParamInfo<CrashCase>& param_info) {
      // The name becomes part of the test's name, so it must be unique and free of blanks and
      // punctuation.
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace zobek::test
