// SPDX-License-Identifier: GPL-2.0-or-later
// ZOBEKNET.DB: one run at a time, and numbers that a rolled-back step gave
// out are given again while committed ones never are.
#include "utility/net/net_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/harness/child_processes.h"
#include "tests/harness/temp_dir.h"

namespace zobek::test {
namespace {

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

}  // namespace
}  // namespace zobek::test
