// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.DB: one run at a time, numbers that a rolled-back step gave out
// are given again while committed ones never are, and an ad row is found
// whatever order ids are added, asked for and rolled back in.
#include "utility/net/net_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "shared/text.h"
#include "tests/harness/child_processes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

// Eight hex digits, as a board's serials are written.
std::string hex_digits_for_test(int n) { return hex_digits(static_cast<uint32_t>(n), 8); }

TEST(NetStateTest, ASecondRunFindsTheDatabaseBusy) {
  TempDir dir;
  std::unique_ptr<NetState> first;
  std::string error;
  ASSERT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 7, &first, &error), NetState::Open::kOpened)
      << error;
  // Another process, as another zobekutl --net would be.
  const int status = wait_child(start_child([&] {
    std::unique_ptr<NetState> second;
    std::string why;
    const NetState::Open got = NetState::open(dir.file("ZOBEKNET.DB"), 7, &second, &why);
    return got == NetState::Open::kBusy && why.find("in use") != std::string::npos ? 0 : 1;
  }));
  EXPECT_EQ(status, 0);
}

TEST(NetStateTest, SerialsOfARolledBackStepAreGivenAgainCommittedOnesNever) {
  TempDir dir;
  std::string error;
  uint32_t a = 0, b = 0, c = 0;
  {
    std::unique_ptr<NetState> state;
    ASSERT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 100, &state, &error),
              NetState::Open::kOpened);
    ASSERT_TRUE(state->begin());
    ASSERT_TRUE(state->next_serial(&a));
    state->rollback();
    ASSERT_TRUE(state->begin());
    ASSERT_TRUE(state->next_serial(&b));
    ASSERT_TRUE(state->commit());
  }
  std::unique_ptr<NetState> state;
  ASSERT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 5, &state, &error), NetState::Open::kOpened);
  ASSERT_TRUE(state->begin());
  ASSERT_TRUE(state->next_serial(&c));
  ASSERT_TRUE(state->commit());
  EXPECT_EQ(a, 101u);
  EXPECT_EQ(b, 101u);
  EXPECT_EQ(c, 102u) << "the seed counts only for a new database";
}

// find_ad answers ids above the last one it missed without a lookup: the
// answers must stay those of the table through rows added inside and
// outside that stretch, other boards' ids that share the first characters
// of the address, ids of other forms and rollbacks.
TEST(NetStateTest, EveryAdRowIsFoundWhateverOrderItsIdsComeIn) {
  TempDir dir;
  std::string error;
  std::unique_ptr<NetState> state;
  ASSERT_EQ(NetState::open(dir.file("ZOBEKNET.DB"), 1, &state, &error), NetState::Open::kOpened);
  std::vector<std::string> ids;
  for (const char* board : {"2:250/1 ", "2:250/10 ", "2:250/1.1 ", "1:1/1 "}) {
    for (int i = 1; i <= 24; ++i) ids.push_back(board + hex_digits_for_test(i * 3));
    for (const char* odd : {"1", "ff", "FF", "0", "000000000"})
      ids.push_back(board + std::string(odd));
  }
  ids.push_back("2:250/1");  // no serial at all
  std::set<std::string> table, committed;
  std::mt19937 random(27);
  ASSERT_TRUE(state->begin());
  for (int step = 0; step < 3000; ++step) {
    const std::string& id = ids[random() % ids.size()];
    const unsigned what = random() % 10;
    if (what < 3) {
      AdRow row;
      row.net_id = id;
      ASSERT_TRUE(state->put_ad(row)) << state->error();
      table.insert(id);
    } else if (what == 3 && step % 7 == 0) {
      ASSERT_TRUE(state->commit()) << state->error();
      committed = table;
      ASSERT_TRUE(state->begin());
    } else if (what == 3 && step % 7 == 1) {
      state->rollback();
      table = committed;
      ASSERT_TRUE(state->begin());
    } else {
      std::optional<AdRow> row;
      ASSERT_TRUE(state->find_ad(id, &row)) << state->error();
      ASSERT_EQ(row.has_value(), table.count(id) > 0) << "step " << step << ": " << id;
      if (row) {
        EXPECT_EQ(row->net_id, id);
      }
    }
  }
  // In rising order, as an import of a board's new ads asks.
  for (int i = 0; i < 200; ++i) {
    const std::string id = "2:250/1 " + hex_digits_for_test(1000 + i);
    std::optional<AdRow> row;
    ASSERT_TRUE(state->find_ad(id, &row));
    ASSERT_FALSE(row.has_value()) << id;
    if (i % 3 == 0) {
      AdRow put;
      put.net_id = id;
      ASSERT_TRUE(state->put_ad(put));
      ASSERT_TRUE(state->find_ad(id, &row));
      ASSERT_TRUE(row.has_value()) << id;
    }
  }
  state->rollback();
}

}  // namespace
}  // namespace zobek::test
