// SPDX-License-Identifier: GPL-2.0-or-later
// The larger version of the many-nodes test, for a sysop who wants to try a
// busy board on his own machine: 32 nodes (ZOBEK_NODES) place, delete and
// leave for a minute of real time (ZOBEK_SECONDS), session after session,
// while the utility is started again and again and mostly finds callers in
// the door. Disabled in the suite; scripts/busy_board.sh runs it.
//
// Afterwards every ad placed and not deleted is in its file exactly once,
// no file holds a torn record, no session showed an error, every deleted ad
// still in a file has its category's flag raised, and a last utility run
// compacts everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/door_fixture.h"
#include "tests/harness/real_time.h"
#include "utility/compact/run_utility.h"

namespace zobek::test {
namespace {

constexpr int kAdsPerSession = 3;

int setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

bool time_left(int64_t end_ms) { return real_time_ms() < end_ms; }

// Callers come in waves: no session starts in the last 300 ms of a second,
// so that now and then the door is empty and the utility gets its turn, as
// on a real board between calls.
void wait_for_the_wave() {
  const int64_t in_second = real_time_ms() % 1000;
  if (in_second >= 700) sleep_real_ms(1000 - in_second);
}

int category_of(int node, int session, int ad) {
  return (node + session + ad) % kCategoryCount + 1;
}

std::string title_of(int node, int session, int ad) {
  return "N" + std::to_string(node) + "S" + std::to_string(session) + "A" + std::to_string(ad);
}

// One node: sessions until the time is up. Its ledger lists "P title" for
// every ad placed and "D title" for every ad deleted.
int run_node(const TempDir& shared, const TempDir& ledgers, int node, int seconds) {
  const int64_t end = real_time_ms() + int64_t{1000} * seconds;
  std::ostringstream ledger;
  // The node's live ads in the order they stand in their files (appends go
  // to the end and a compaction keeps the order): the D key's list shows a
  // category's own live ads in that order.
  std::vector<std::pair<int, std::string>> live;
  int result = 0;
  for (int session = 0; time_left(end) && result == 0; ++session) {
    wait_for_the_wave();
    DoorRun run;
    run.use_door(shared);
    run.write_pcboard_sys("NODE " + std::to_string(node));
    run.platform.clock.on_sleep = real_time_polls();
    for (int ad = 0; ad < kAdsPerSession; ++ad) {
      run.caller().type("P").type(std::to_string(category_of(node, session, ad)) + "\r");
      run.caller().type(title_of(node, session, ad) + "\r").type("555\r").type("X\r");
      run.caller().type("1\r").type("\r").type("S");
    }
    // The session's first ad by its number in the D key's list.
    const int first_category = category_of(node, session, 0);
    int number = 1;
    for (const auto& [category, title] : live) number += category == first_category ? 1 : 0;
    run.caller().type("D").type(std::to_string(first_category) + "\r");
    for (; number > 15; number -= 15) run.caller().type("C");
    run.caller().type(std::to_string(number) + "\r").type("Y").type("Q");
    run.caller().type("Q");
    run.run();
    const std::string& sent = run.caller().sent;
    if (sent.find("TIDIED UP") != std::string::npos) continue;  // the utility was at work
    if (sent.find("ERROR") != std::string::npos) result = 1;
    if (!run.caller().script_done()) result = 2;
    for (int ad = 0; ad < kAdsPerSession && result == 0; ++ad) {
      ledger << "P " << title_of(node, session, ad) << "\n";
      if (ad > 0) live.emplace_back(category_of(node, session, ad), title_of(node, session, ad));
    }
    if (result == 0) ledger << "D " << title_of(node, session, 0) << "\n";
  }
  ledgers.write("node" + std::to_string(node), ledger.str());
  return result;
}

// The utility again and again, giving up at once while callers are in.
int run_utilities(const TempDir& shared, int seconds, const TempDir& ledgers) {
  const int64_t end = real_time_ms() + int64_t{1000} * seconds;
  int runs = 0;
  int compacted = 0;
  while (time_left(end)) {
    FakePlatform platform;
    UtilityOptions options;
    options.wait_seconds = 0;
    const int code = run_utility(platform, shared.dir(), options);
    if (code != kUtilityDone && code != kUtilityBusy) return 1;
    ++runs;
    if (code == kUtilityDone) ++compacted;
  }
  ledgers.write("utility",
                std::to_string(runs) + " runs, " + std::to_string(compacted) + " compacted\n");
  return 0;
}

struct Found {
  int copies = 0;
  int category = 0;
  uint8_t deleted = 0;
};

std::map<std::string, Found> ads_on_disk(const TempDir& shared) {
  std::map<std::string, Found> found;
  for (int category = 1; category <= kCategoryCount; ++category) {
    const std::string bytes = shared.read(ad_file_name(category));
    EXPECT_EQ(bytes.size() % kAdRecordSize, 0u) << ad_file_name(category);
    for (size_t at = 0; at + kAdRecordSize <= bytes.size(); at += kAdRecordSize) {
      const AdRecord ad = decode_ad(reinterpret_cast<const uint8_t*>(bytes.data() + at));
      Found& f = found[ad.title];
      ++f.copies;
      f.category = category;
      f.deleted = ad.deleted;
    }
  }
  return found;
}

TEST(BusyBoardTest, DISABLED_ThirtyTwoNodesForAMinute) {
  const int nodes = setting("ZOBEK_NODES", 32);
  const int seconds = setting("ZOBEK_SECONDS", 60);
  DoorRun layout;
  const TempDir& shared = layout.door;
  TempDir ledgers;
  std::vector<int> children;
  for (int node = 0; node < nodes; ++node) {
    children.push_back(start_child([&, node] { return run_node(shared, ledgers, node, seconds); }));
  }
  const int utility = start_child([&] { return run_utilities(shared, seconds, ledgers); });
  for (int node = 0; node < nodes; ++node) {
    EXPECT_EQ(wait_child(children[static_cast<size_t>(node)]), 0) << "node " << node;
  }
  EXPECT_EQ(wait_child(utility), 0);
  std::cout << "utility: " << ledgers.read("utility");

  std::map<std::string, bool> placed;  // title: deleted
  for (int node = 0; node < nodes; ++node) {
    std::istringstream lines(ledgers.read("node" + std::to_string(node)));
    std::string kind, title;
    while (lines >> kind >> title) placed[title] = kind == "D" || placed[title];
  }
  std::cout << placed.size() << " ads placed\n";

  const std::map<std::string, Found> found = ads_on_disk(shared);
  const std::string flags = shared.read(kDeletionFlagsFile);
  ASSERT_EQ(flags.size(), kDeletionFlagsSize);
  for (const auto& [title, f] : found) {
    EXPECT_EQ(f.copies, 1) << title;
    ASSERT_TRUE(placed.count(title)) << title << " was never placed";
    EXPECT_EQ(f.deleted, placed.at(title) ? 1 : 0) << title;
    if (f.deleted) {
      EXPECT_EQ(flags[static_cast<size_t>(f.category - 1)], 1) << title;
    }
  }
  for (const auto& [title, deleted] : placed) {
    if (!deleted) {
      EXPECT_TRUE(found.count(title)) << title << " is lost";
    }
  }

  FakePlatform last;
  EXPECT_EQ(run_utility(last, shared.dir()), kUtilityDone);
  for (const auto& [title, f] : ads_on_disk(shared)) EXPECT_EQ(f.deleted, 0) << title;
}

}  // namespace
}  // namespace zobek::test
