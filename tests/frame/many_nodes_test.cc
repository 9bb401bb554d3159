// SPDX-License-Identifier: GPL-2.0-or-later
// Eight nodes of a board in one door directory at once, each a real process
// with its own scripted caller: they press S on their first ad together,
// place more, each deletes one of its own and all leave at the same moment.
// Nothing may be lost, torn or reported falsely, and DELTRK.DAT must hold
// every flag that any session raised.
// Each deletes through the menu's D key: its first category holds one ad of
// its own, number 1 of the list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shared/deletion_flags_file.h"
#include "shared/records.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/door_fixture.h"

namespace zobek::test {
namespace {

constexpr int kNodes = 8;
constexpr int kAdsPerNode = 4;
// Every node places its second pair of ads here.
constexpr int kBusyCategory = 9;

// What a node's process reports.
enum NodeResult {
  kClean = 0,
  kErrorScreen = 1,  // an error screen, or no goodbye line
  kCutShort = 2,     // the session ended before the caller's script did
};

std::string node_name(int node) { return "NODE " + std::to_string(node + 1); }
std::string title_of(int node, int ad) {
  return "N" + std::to_string(node + 1) + " AD" + std::to_string(ad + 1);
}
// Ad 0 goes to the node's own category (1..8), which its neighbour also
// uses for its ad 1; ads 2 and 3 go to the category all nodes share.
int category_of(int node, int ad) {
  if (ad == 0) return node + 1;
  if (ad == 1) return (node + 1) % kNodes + 1;
  return kBusyCategory;
}

int run_node(const TempDir& shared, int node, Gate& start, Gate& leave) {
  DoorRun run;
  run.use_door(shared);
  run.write_pcboard_sys(node_name(node));
  run.platform.clock.on_sleep = real_time_polls();
  ScriptedLine& caller = run.caller();
  for (int ad = 0; ad < kAdsPerNode; ++ad) {
    caller.type("P").type(std::to_string(category_of(node, ad)) + "\r");
    caller.type(title_of(node, ad) + "\r").type("555-0100\r").type("X\r").type("10\r");
    caller.type("\r");  // no description
    if (ad == 0) caller.then([&] { start.arrive_and_wait(); });
    caller.type("S");
  }
  caller.type("D").type(std::to_string(category_of(node, 0)) + "\r").type("1\r").type("Y");
  caller.type("Q");  // the list
  caller.then([&] { leave.arrive_and_wait(); }).type("Q");
  run.run();

  const std::string& sent = run.caller().sent;
  if (sent.find("ERROR") != std::string::npos ||
      run.closing_screen().row(12).find("Returning you to...") == std::string::npos) {
    return kErrorScreen;
  }
  if (!run.caller().script_done()) return kCutShort;
  return kClean;
}

struct Stored {
  int category = 0;
  int copies = 0;
  uint8_t deleted = 0;
};

TEST(ManyNodesTest, EightNodesPlacingDeletingAndLeavingAtOnceLoseNothing) {
  DoorRun layout;
  const TempDir& shared = layout.door;
  shared.write(kDeletionFlagsFile, std::string(kDeletionFlagsSize, '\0'));

  Gate start, leave;
  std::vector<int> children;
  for (int node = 0; node < kNodes; ++node) {
    children.push_back(start_child([&, node] { return run_node(shared, node, start, leave); }));
  }
  EXPECT_TRUE(start.wait_for(kNodes));
  start.open();
  EXPECT_TRUE(leave.wait_for(kNodes));
  leave.open();
  for (int node = 0; node < kNodes; ++node) {
    EXPECT_EQ(wait_child(children[static_cast<size_t>(node)]), kClean) << node_name(node);
  }

  std::map<std::string, Stored> stored;
  size_t records = 0;
  for (int category = 1; category <= kCategoryCount; ++category) {
    const std::string bytes = shared.read(ad_file_name(category));
    EXPECT_EQ(bytes.size() % kAdRecordSize, 0u) << ad_file_name(category) << " holds a torn record";
    for (size_t at = 0; at + kAdRecordSize <= bytes.size(); at += kAdRecordSize) {
      const AdRecord ad = decode_ad(reinterpret_cast<const uint8_t*>(bytes.data() + at));
      Stored& s = stored[ad.title];
      s.category = category;
      s.deleted = ad.deleted;
      ++s.copies;
      ++records;
    }
  }
  EXPECT_EQ(records, static_cast<size_t>(kNodes * kAdsPerNode));
  for (int node = 0; node < kNodes; ++node) {
    for (int ad = 0; ad < kAdsPerNode; ++ad) {
      const std::string title = title_of(node, ad);
      ASSERT_TRUE(stored.count(title)) << title << " is lost";
      EXPECT_EQ(stored[title].copies, 1) << title;
      EXPECT_EQ(stored[title].category, category_of(node, ad)) << title;
      EXPECT_EQ(stored[title].deleted, ad == 0 ? 1 : 0) << title;
    }
  }

  std::string flags(kDeletionFlagsSize, '\0');
  for (int node = 0; node < kNodes; ++node) flags[static_cast<size_t>(node)] = 1;
  EXPECT_EQ(shared.read(kDeletionFlagsFile), flags);
  for (const auto& [name, bytes] : shared.snapshot()) {
    EXPECT_EQ(name.find(".TMP"), std::string::npos) << name << " was left behind";
  }
}

}  // namespace
}  // namespace zobek::test
