// SPDX-License-Identifier: GPL-2.0-or-later
// The door's stores under a failing disk: each store runs once to count its
// file calls, then once for every call with that call failing (writes both
// with nothing written and with half written). Afterwards every file must
// hold exactly its old bytes or exactly its new ones, and a store that
// leaves the new bytes missing must say so with its error and a detail that
// names a file of the directory and the system's reason.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "door/ads/ad_files.h"
#include "door/messages/message_files.h"
#include "platform/file_system.h"
#include "shared/deletion_flags_file.h"
#include "shared/records.h"
#include "tests/harness/crash_points.h"
#include "tests/harness/faulty_file_system.h"
#include "tests/harness/record_bytes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

AdRecord make_ad(const std::string& title, int32_t record_no = -1) {
  AdRecord ad;
  ad.seller = "JOE SMITH";
  ad.date = "20261221";
  ad.phone = "555-1234";
  ad.title = title;
  // The title also stands at the end, so a half-written record never reads
  // as a whole one.
  ad.description = {"line one", "", "", "", "", title};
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
  m.lines[5] = title;
  return m;
}

std::string flags_of(uint8_t value) { return std::string(kDeletionFlagsSize, char(value)); }

struct StoreCase {
  const char* name;
  std::function<void(const TempDir&)> setup;
  std::function<DoorError(const DoorDir&, FileFailure*)> store;
  std::set<DoorError> errors;  // what a failed store may report
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

// The temp file of the flags' save is not a data file: a stale one is
// simply replaced by the next save. Nor is the file in which a save that
// failed keeps the flags it raised, checked on its own.
const std::string kKept = kept_flags_file(posix_file_system().process_id());
Files data_files(const TempDir& dir) {
  return files_of(dir, {deletion_flags_merge_file(posix_file_system().process_id()), kKept});
}

std::string which(const std::string& bytes, const Files& old_files, const Files& new_files,
                  const std::string& name) {
  const auto o = old_files.find(name), n = new_files.find(name);
  if (o != old_files.end() && o->second == bytes) return "old";
  if (n != new_files.end() && n->second == bytes) return "new";
  return "neither (" + std::to_string(bytes.size()) + " bytes)";
}

class StoreFaultTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreFaultTest, EveryFailedCallLeavesTheOldFilesOrTheNewOnes) {
  const StoreCase& c = GetParam();
  Files old_files, new_files;
  int64_t total = 0;
  {
    TempDir dir;
    c.setup(dir);
    old_files = data_files(dir);
    FaultyFileSystem fs(posix_file_system());
    ASSERT_EQ(c.store(DoorDir(dir.path(), &fs), nullptr), DoorError::kNone);
    total = fs.calls(FsCall::kAny);
    new_files = data_files(dir);
  }
  ASSERT_NE(old_files, new_files);
  ASSERT_GT(total, 0);

  for (const Fault fault : {Fault::kNoSpace, Fault::kShortWrite}) {
    for (int64_t i = 1; i <= total; ++i) {
      TempDir dir;
      c.setup(dir);
      FaultyFileSystem fs(posix_file_system());
      fs.fail_call(FsCall::kAny, i, fault);
      FileFailure failure;
      const DoorError error = c.store(DoorDir(dir.path(), &fs), &failure);
      const Files after = data_files(dir);
      std::string calls;
      for (const std::string& line : fs.log()) calls += line + "\n";
      SCOPED_TRACE("call " + std::to_string(i) + " of " + std::to_string(total) + " failing" +
                   (fault == Fault::kShortWrite ? " (short write)" : "") + ":\n" + calls);

      std::set<std::string> names;
      for (const Files* files : std::vector<const Files*>{&old_files, &new_files, &after}) {
        for (const auto& [name, bytes] : *files) names.insert(name);
      }
      bool all_new = true;
      for (const std::string& name : names) {
        const bool had = old_files.count(name) > 0, has = new_files.count(name) > 0;
        const auto at = after.find(name);
        if (at == after.end()) {
          // Missing afterwards: right only where it was missing before.
          EXPECT_FALSE(had) << name << " is gone";
          all_new = all_new && !has;
          continue;
        }
        const std::string state = which(at->second, old_files, new_files, name);
        EXPECT_TRUE(state == "old" || state == "new") << name << " holds " << state;
        const bool is_new = has ? new_files.at(name) == at->second : false;
        all_new = all_new && is_new;
      }
      if (error == DoorError::kNone) {
        EXPECT_TRUE(all_new) << "the store reported success";
      } else {
        EXPECT_TRUE(c.errors.count(error)) << "error " << static_cast<int>(error);
        // The failed call's own reason, on a file of the directory.
        EXPECT_EQ(failure.text().rfind(dir.path(), 0), 0u) << failure.text();
        EXPECT_NE(failure.error.code(), 0) << failure.text();
      }
      // No flag raised is lost: DELTRK.DAT holds it, or the kept file does
      // (a kept file cut short raises every flag).
      if (std::string(c.name) == "SaveTheDeletionFlags" && !all_new) {
        EXPECT_TRUE(dir.exists(kKept)) << "the raised flags are lost";
        if (dir.exists(kKept) && dir.size(kKept) == 22) {
          EXPECT_EQ(dir.read(kKept), std::string(22, '\1'));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreFaultTest,
    ::testing::Values(
        StoreCase{
            "AppendAnAd",
            [](const TempDir& d) {
              d.write("AD03.dat", stored(make_ad("ONE")) + stored(make_ad("TWO")));
            },
            [](const DoorDir& dir, FileFailure* f) { return write_ad(dir, make_ad("NEW"), f); },
            {DoorError::kAdFile}},
        StoreCase{
            "AppendAnAdOverATornTail",
            [](const TempDir& d) {
              d.write("AD03.dat", stored(make_ad("ONE")) + stored(make_ad("TWO")).substr(0, 99));
            },
            [](const DoorDir& dir, FileFailure* f) { return write_ad(dir, make_ad("NEW"), f); },
            {DoorError::kAdFile}},
        StoreCase{
            "TheFirstAdOfACategory",
            [](const TempDir&) {},
            [](const DoorDir& dir, FileFailure* f) { return write_ad(dir, make_ad("NEW"), f); },
            {DoorError::kAdFile}},
        StoreCase{"RewriteAnAdInPlace",
                  [](const TempDir& d) {
                    d.write("AD03.dat", stored(make_ad("ONE")) + stored(make_ad("TWO")) +
                                            stored(make_ad("THREE")));
                  },
                  [](const DoorDir& dir, FileFailure* f) {
                    return write_ad(dir, make_ad("CHANGED", 1), f);
                  },
                  {DoorError::kAdFile}},
        StoreCase{"StoreAMessageForANewName",
                  [](const TempDir& d) {
                    d.write("MESS.DAT", stored(make_message("BOB", "ONE")) +
                                            stored(make_message("ANN", "TWO")));
                    d.write("MESSNAME.DAT", name_entry("BOB") + name_entry("ANN", 1));
                  },
                  [](const DoorDir& dir, FileFailure* f) {
                    return store_message(dir, make_message("ANN", "NEW"), f);
                  },
                  {DoorError::kMessageFile, DoorError::kMessageNameFile}},
        StoreCase{"TheFirstMessage",
                  [](const TempDir&) {},
                  [](const DoorDir& dir, FileFailure* f) {
                    return store_message(dir, make_message("ANN", "NEW"), f);
                  },
                  {DoorError::kMessageFile, DoorError::kMessageNameFile}},
        StoreCase{"SaveTheDeletionFlags",
                  [](const TempDir& d) { d.write(kDeletionFlagsFile, flags_of(0)); },
                  [](const DoorDir& dir, FileFailure* f) {
                    DeletionFlags flags;
                    flags.bytes.fill(1);
                    return save_deletion_flags(dir, DeletionFlags{}, flags, f);
                  },
                  {DoorError::kDeletionFlags}}),
    [](const ::testing::TestParamInfo<StoreCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace zobek::test
