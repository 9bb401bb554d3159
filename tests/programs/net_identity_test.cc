// SPDX-License-Identifier: GPL-2.0-or-later
// An ad keeps its network id from its first export until it is gone,
// whatever happens to the ads around it: sequences of places, edits,
// deletions and real compactions between runs, where the messages sent are
// exactly the changes made, every one under the id of the ad it is about.
// And a database of the first version is brought up to date at its first
// run without a message sent again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <sstream>

#include "shared/deletion_flags_file.h"
#include "shared/records.h"
#include "tests/harness/record_bytes.h"
#include "tests/net/net_board.h"
#include "utility/common/exit_status.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

// What a caller and the sysop do to category 3 between two runs, as words:
// "place T", "edit T>U" (the title), "price T" (the price of T changed),
// "renew T" (its date moved to the clock's day, as the door renews),
// "delete T", "compact" (the real nightly run).
void act(NetBoard& b, const std::string& action) {
  const std::string file_name = ad_file_name(3);
  std::string file = b.home.door.exists(file_name) ? b.home.door.read(file_name) : "";
  const auto find = [&](const std::string& title) {
    const std::vector<AdRecord> ads = ads_in(file);
    for (size_t i = 0; i < ads.size(); ++i) {
      if (ads[i].title == title && ads[i].deleted == 0) return i * kAdRecordSize;
    }
    ADD_FAILURE() << "no live ad " << title;
    return size_t{0};
  };
  const size_t blank = action.find(' ');
  const std::string verb = action.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : action.substr(blank + 1);
  if (verb == "place") {
    file += same_day_ad(rest);
  } else if (verb == "edit") {
    const std::string from = rest.substr(0, rest.find('>')), to = rest.substr(rest.find('>') + 1);
    const size_t at = find(from);
    AdRecord ad = ads_in(file.substr(at, kAdRecordSize))[0];
    ad.title = to;
    file.replace(at, kAdRecordSize, stored(ad));
  } else if (verb == "price") {
    const size_t at = find(rest);
    AdRecord ad = ads_in(file.substr(at, kAdRecordSize))[0];
    ad.price = "99";
    file.replace(at, kAdRecordSize, stored(ad));
  } else if (verb == "renew") {
    const size_t at = find(rest);
    AdRecord ad = ads_in(file.substr(at, kAdRecordSize))[0];
    ad.date = "20261221";
    file.replace(at, kAdRecordSize, stored(ad));
  } else if (verb == "delete") {
    file[find(rest) + kAdDeletedOffset] = 1;
    DeletionFlags flags;
    flags[3] = 1;
    ASSERT_TRUE(merge_deletion_flags_file(b.home.door.dir(), DeletionFlags{}, flags));
  } else if (verb == "compact") {
    ASSERT_EQ(run_utility(b.platform, b.home.door.dir()), 0)
        << ::testing::PrintToString(b.platform.diagnostics);
    return;
  } else {
    FAIL() << "no action " << action;
  }
  b.home.door.write(file_name, file);
}

struct Step {
  std::vector<std::string> actions;
  // What the run sends, in any order: "AD T", "REPLACE T", "WITHDRAW T",
  // T the title the ad went out with first (so its id is known).
  std::vector<std::string> sent;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

TEST(NetIdentityTest, EachAdKeepsItsIdWhateverHappensToTheOthers) {
  const std::vector<Sequence> sequences = {
      {"a deleted neighbour of the same seller and day compacted away",
       {{{"place Bike one", "place Bike two", "place Bike three"},
         {"AD Bike one", "AD Bike two", "AD Bike three"}},
        {{"delete Bike two", "compact"}, {"WITHDRAW Bike two"}},
        {{}, {}}}},
      {"an edit beside a deletion, then a compaction",
       {{{"place Bike one", "place Bike two", "place Bike three"},
         {"AD Bike one", "AD Bike two", "AD Bike three"}},
        {{"edit Bike three>Bike 3", "delete Bike two", "compact"},
         {"REPLACE Bike three", "WITHDRAW Bike two"}},
        {{"price Bike 3"}, {"REPLACE Bike three"}}}},
      {"the first deleted, the second edited, a new one the same day",
       {{{"place Bike one", "place Bike two"}, {"AD Bike one", "AD Bike two"}},
        {{"delete Bike one", "edit Bike two>Bike 2", "compact", "place Bike four"},
         {"WITHDRAW Bike one", "REPLACE Bike two", "AD Bike four"}},
        {{"compact"}, {}}}},
      {"edits on both sides of a deletion",
       {{{"place A", "place B", "place C", "place D"}, {"AD A", "AD B", "AD C", "AD D"}},
        {{"price A", "delete B", "price C", "compact"}, {"REPLACE A", "WITHDRAW B", "REPLACE C"}}}},
      {"a deletion reported, then compacted: nothing more",
       {{{"place A", "place B"}, {"AD A", "AD B"}},
        {{"delete A"}, {"WITHDRAW A"}},
        {{"compact", "price B"}, {"REPLACE B"}},
        {{"compact"}, {}}}},
      {"every other ad of ten deleted and compacted",
       {{{"place T0", "place T1", "place T2", "place T3", "place T4", "place T5", "place T6",
          "place T7", "place T8", "place T9"},
         {"AD T0", "AD T1", "AD T2", "AD T3", "AD T4", "AD T5", "AD T6", "AD T7", "AD T8",
          "AD T9"}},
        {{"delete T1", "delete T3", "delete T5", "delete T7", "delete T9", "compact"},
         {"WITHDRAW T1", "WITHDRAW T3", "WITHDRAW T5", "WITHDRAW T7", "WITHDRAW T9"}},
        {{"price T8", "compact"}, {"REPLACE T8"}}}},
      {"a renewed ad edited beside a neighbour of its first day compacted away",
       {{{"place Bike one", "place Bike two"}, {"AD Bike one", "AD Bike two"}},
        {{"renew Bike two"}, {"REPLACE Bike two"}},
        {{"delete Bike one", "price Bike two", "compact"},
         {"WITHDRAW Bike one", "REPLACE Bike two"}}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    NetBoard b;
    b.home.door.write(kDeletionFlagsFile, std::string(kDeletionFlagsSize, '\0'));
    ASSERT_EQ(b.net(), kUtilityDone);
    take_packets(b);                           // the board's first run: its request for the market
    std::map<std::string, std::string> id_of;  // first title -> network id
    for (size_t n = 0; n < sequence.steps.size(); ++n) {
      SCOPED_TRACE("step " + std::to_string(n + 1));
      const Step& step = sequence.steps[n];
      for (const std::string& action : step.actions) act(b, action);
      ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
      std::vector<std::string> sent;
      for (const auto& packet : take_packets(b)) {
        for (const Sent& s : packet) {
          const char* kind = s.note.kind == NoteKind::kAd        ? "AD"
                             : s.note.kind == NoteKind::kReplace ? "REPLACE"
                                                                 : "WITHDRAW";
          if (s.note.kind == NoteKind::kAd) {
            EXPECT_EQ(id_of.count(s.note.title), 0u) << s.note.title << " went out twice as new";
            id_of[s.note.title] = s.note.net_id;
            sent.push_back(std::string(kind) + " " + s.note.title);
            continue;
          }
          std::string first = "(an unknown id " + s.note.net_id + ")";
          for (const auto& [title, id] : id_of) {
            if (id == s.note.net_id) first = title;
          }
          sent.push_back(std::string(kind) + " " + first);
        }
      }
      std::vector<std::string> want = step.sent;
      std::sort(sent.begin(), sent.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(sent, want);
    }
  }
}

// A compaction that drops most of a large category: every ad gone goes out
// withdrawn once, the ads left keep their ids and go out not at all.
TEST(NetIdentityTest, MostOfALargeCategoryGoneIsWithdrawnOnceEach) {
  constexpr int kAds = 1200;
  NetBoard b;
  std::string file;
  for (int i = 0; i < kAds; ++i) file += same_day_ad("Ad " + std::to_string(i));
  b.home.door.write(ad_file_name(3), file);
  ASSERT_EQ(b.net(), kUtilityDone);
  std::map<std::string, std::string> title_of;  // network id -> title
  for (const auto& packet : take_packets(b)) {
    for (const Sent& s : packet) title_of[s.note.net_id] = s.note.title;
  }
  ASSERT_EQ(title_of.size(), size_t{kAds});
  // What the nightly run leaves when all but every tenth ad expired.
  std::string kept;
  for (int i = 0; i < kAds; i += 10) kept += file.substr(size_t(i) * kAdRecordSize, kAdRecordSize);
  b.home.door.write(ad_file_name(3), kept);
  ASSERT_EQ(b.net(), kUtilityDone) << ::testing::PrintToString(b.platform.diagnostics);
  std::set<std::string> withdrawn;
  for (const auto& packet : take_packets(b)) {
    for (const Sent& s : packet) {
      EXPECT_EQ(s.note.kind, NoteKind::kWithdraw) << title_of[s.note.net_id];
      EXPECT_TRUE(withdrawn.insert(title_of[s.note.net_id]).second)
          << title_of[s.note.net_id] << " withdrawn twice";
    }
  }
  EXPECT_EQ(withdrawn.size(), size_t{kAds - kAds / 10});
  for (int i = 0; i < kAds; i += 10) EXPECT_EQ(withdrawn.count("Ad " + std::to_string(i)), 0u) << i;
  ASSERT_EQ(b.net(), kUtilityDone);
  EXPECT_TRUE(take_packets(b).empty());
}

}  // namespace
}  // namespace zobek::test
